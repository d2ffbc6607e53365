-- Users, groups and rights of the applications that share this database.
--
-- A user belongs to groups and a group holds rights; every group and right
-- code begins with the two-letter base name of its application ("qv_...").
-- The group "sy_admins" is the administrators' group: its members hold every
-- right, and so does the database owner SYSDBA. The right "sy_admin_auth"
-- lets a user administer users and rights.
--
-- User codes are the database's user names; they are compared without regard
-- to case (the server keeps user names in upper case).
create table sy_ath_users (
  user_code   varchar(31) not null primary key,
  first_name  varchar(30),
  last_name   varchar(30)
);

create table sy_ath_groups (
  group_code  varchar(30) not null primary key,
  group_name  varchar(20)
);

create table sy_ath_rights (
  right_code  varchar(30) not null primary key,
  right_name  varchar(60)
);

create table sy_ath_groups_users (
  group_code  varchar(30) not null,
  user_code   varchar(31) not null,
  constraint sy_ath_groups_users_pk primary key (group_code, user_code)
);

create table sy_ath_groups_rights (
  group_code  varchar(30) not null,
  right_code  varchar(30) not null,
  constraint sy_ath_groups_rights_pk primary key (group_code, right_code)
);

-- Every right every user holds: the rights of the user's groups, and every
-- right for the members of sy_admins.
create view sy_ath_all_user_rights (user_code, right_code) as
  select gu.user_code, gr.right_code
    from sy_ath_groups_users gu
    join sy_ath_groups_rights gr on upper(gr.group_code) = upper(gu.group_code)
  union
  select gu.user_code, r.right_code
    from sy_ath_groups_users gu
    cross join sy_ath_rights r
   where upper(gu.group_code) = 'SY_ADMINS';

-- The rights of the connected user; SYSDBA holds every right.
create view sy_ath_user_rights (user_code, right_code) as
  select aur.user_code, aur.right_code
    from sy_ath_all_user_rights aur
   where upper(aur.user_code) = upper(current_user)
  union
  select lower(current_user), r.right_code
    from sy_ath_rights r
   where upper(current_user) = 'SYSDBA';

-- Which users may edit and which may administer rights; the grant lines
-- built from it (sy_ath_privilege_grants) are defined again, over every kind
-- of object, in 99_user_rights_grants.sql. User names are written as quoted
-- identifiers with their quotes doubled, so that a stored name can never
-- become SQL of its own.
create view sy_ath_user_privileges (user_code, can_edit, can_admin) as
  select u.user_code,
         case when exists (select 1 from sy_ath_all_user_rights aur
                            where upper(aur.user_code) = upper(u.user_code)
                              and lower(aur.right_code) like '%\_edit%' escape '\')
              then 'Y' else 'N' end,
         case when exists (select 1 from sy_ath_all_user_rights aur
                            where upper(aur.user_code) = upper(u.user_code)
                              and lower(aur.right_code) = 'sy_admin_auth')
              then 'Y' else 'N' end
    from sy_ath_users u
   where lower(u.user_code) not in ('sysdba', 'upgrade', 'kestal_metadata', 'public', 'kestal_operator');

create view sy_ath_privilege_grants (sql_line) as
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
     and p.can_edit = 'Y'
  union all
  select 'grant usage on generator ' || trim(g.rdb$generator_name) ||
         ' to "' || replace(upper(trim(p.user_code)), '"', '""') || '"'
    from sy_ath_user_privileges p
    cross join rdb$generators g
   where coalesce(g.rdb$system_flag, 0) = 0
     and p.can_edit = 'Y';

SET TERM ^ ;

-- 'Y' when the connected user is in the group (any case), else 'N'.
create procedure sy_ath_check_groupsyn (group_code varchar(30))
  returns (in_group char(1))
as
begin
  in_group = 'N';
  if (upper(current_user) = 'SYSDBA' or exists (
        select 1 from sy_ath_groups_users gu
         where upper(gu.user_code) = upper(current_user)
           and upper(gu.group_code) = upper(:group_code))) then
    in_group = 'Y';
  suspend;
end^

-- 'Y' when the connected user may use the application: a member of one of its
-- groups (codes beginning with the application code) or of sy_admins.
create procedure sy_ath_check_app_groupsyn (app_code varchar(30))
  returns (in_suite_group char(1))
as
begin
  in_suite_group = 'N';
  if (upper(current_user) = 'SYSDBA' or exists (
        select 1 from sy_ath_groups_users gu
         where upper(gu.user_code) = upper(current_user)
           and (upper(gu.group_code) starting with upper(:app_code)
                or upper(gu.group_code) = 'SY_ADMINS'))) then
    in_suite_group = 'Y';
  suspend;
end^

SET TERM ; ^

grant select on sy_ath_users to public;
grant select on sy_ath_groups to public;
grant select on sy_ath_rights to public;
grant select on sy_ath_groups_users to public;
grant select on sy_ath_groups_rights to public;
grant select on sy_ath_all_user_rights to public;
grant select on sy_ath_user_rights to public;
grant execute on procedure sy_ath_check_groupsyn to public;
grant execute on procedure sy_ath_check_app_groupsyn to public;

-- The administrators' group and right, and the rights this application asks for.
insert into sy_ath_groups (group_code, group_name) values ('sy_admins', 'Administrators');
insert into sy_ath_rights (right_code, right_name) values ('sy_admin_auth', 'Administer users and rights');
insert into sy_ath_rights (right_code, right_name) values ('qv_view', 'View records');
insert into sy_ath_rights (right_code, right_name) values ('qv_edit', 'Edit records');
insert into sy_ath_rights (right_code, right_name) values ('qv_edit_prefs', 'Edit preferences');
insert into sy_ath_rights (right_code, right_name) values ('qv_view_reports', 'View reports');
insert into sy_ath_rights (right_code, right_name) values ('qv_print_reports', 'Print reports');
insert into sy_ath_rights (right_code, right_name) values ('qv_edit_reports', 'Edit reports');
insert into sy_ath_rights (right_code, right_name) values ('qv_copyrpt_setup', 'Copy report setup');
insert into sy_ath_rights (right_code, right_name) values ('qv_view_tools', 'View tools');
insert into sy_ath_rights (right_code, right_name) values ('qv_edit_tools', 'Edit tools');
insert into sy_ath_rights (right_code, right_name) values ('qv_view_cemsetup', 'View cemetery setup');
insert into sy_ath_rights (right_code, right_name) values ('qv_edit_cemsetup', 'Edit cemetery setup');
insert into sy_ath_rights (right_code, right_name) values ('qv_view_secured_notes', 'View secured notes');
insert into sy_ath_rights (right_code, right_name) values ('qv_esri_services', 'Use map services');
commit;
