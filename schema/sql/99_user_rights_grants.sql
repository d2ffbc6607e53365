-- The grants the rights definitions call for, over every object of the
-- database as its catalogue lists it at the time the grants run, so that an
-- object added later is granted by the next run without being named here.
-- Firebird asks for a right on every object a statement touches, also on the
-- exceptions a procedure or trigger may raise and the sequences it draws from.
--
-- Every application user reads every table and view, runs every procedure and
-- function and may meet every exception: a procedure that writes still
-- writes only where its caller may, so a user without an edit right is
-- refused by the server on the first row it would change. Users holding an
-- edit right also change the tables and draw keys from the sequences, except
-- the rights tables themselves, which only holders of sy_admin_auth change.
-- User names are written as quoted identifiers with their quotes doubled, so
-- that a stored name can never become SQL of its own.
alter view sy_ath_privilege_grants (sql_line) as
  select 'grant ' ||
         trim(case when (upper(r.rdb$relation_name) starting with 'SY_ATH_' and p.can_admin = 'Y')
                or (not upper(r.rdb$relation_name) starting with 'SY_ATH_' and p.can_edit = 'Y')
              then 'select, insert, update, delete'
              else 'select' end) ||
         ' on ' || trim(r.rdb$relation_name) ||
         ' to "' || replace(upper(trim(p.user_code)), '"', '""') || '"'
    from sy_ath_user_privileges p
    cross join rdb$relations r
   where coalesce(r.rdb$system_flag, 0) = 0
  union all
  select 'grant execute on procedure ' || trim(pr.rdb$procedure_name) ||
         ' to "' || replace(upper(trim(p.user_code)), '"', '""') || '"'
    from sy_ath_user_privileges p
    cross join rdb$procedures pr
   where coalesce(pr.rdb$system_flag, 0) = 0
     and pr.rdb$package_name is null
  union all
  select 'grant execute on function ' || trim(f.rdb$function_name) ||
         ' to "' || replace(upper(trim(p.user_code)), '"', '""') || '"'
    from sy_ath_user_privileges p
    cross join rdb$functions f
   where coalesce(f.rdb$system_flag, 0) = 0
     and coalesce(f.rdb$legacy_flag, 0) = 0
     and f.rdb$package_name is null
  union all
  select 'grant execute on package ' || trim(pk.rdb$package_name) ||
         ' to "' || replace(upper(trim(p.user_code)), '"', '""') || '"'
    from sy_ath_user_privileges p
    cross join rdb$packages pk
   where coalesce(pk.rdb$system_flag, 0) = 0
  union all
  select 'grant usage on exception ' || trim(e.rdb$exception_name) ||
         ' to "' || replace(upper(trim(p.user_code)), '"', '""') || '"'
    from sy_ath_user_privileges p
    cross join rdb$exceptions e
   where coalesce(e.rdb$system_flag, 0) = 0
  union all
  select 'grant usage on generator ' || trim(g.rdb$generator_name) ||
         ' to "' || replace(upper(trim(p.user_code)), '"', '""') || '"'
    from sy_ath_user_privileges p
    cross join rdb$generators g
   where coalesce(g.rdb$system_flag, 0) = 0
     and p.can_edit = 'Y';
