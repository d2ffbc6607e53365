-- The grave's shown copies, kept current by the database (after the grave
-- list's name copies of 58_grave_list_names.sql, whose trigger this file
-- replaces). The schema manager runs the statements of the schema in order,
-- one revision each, so a change to a database that exists is always added
-- at the end: this file comes after every other.
SET TERM ^ ;

-- The grave's shown copies of its names and of its coded values
-- (OWNERNAMES_DN, OCCNAMES_DN, RESERVED_NAMES_DN, STATUSNAME_DN,
-- SITETYPENAME_DN, CERTIFICATENBR_DN and their _UPPER_DN twins), which the
-- reports, the map layers and the contacts' grave lists print, are kept
-- current by the grave's trigger below, which also keeps the grave list's
-- name copies, and by the refreshes of the tables they come from (those of
-- 58_grave_list_names.sql and the three below), so that a grave sold or
-- filled in the program reads as such everywhere, not only in the grave list.
--
-- Position 10: after the last-edit trigger (0) and the upper-case copies (1),
-- so that a refresh can put the grave's stamp back and the copies set here
-- are the last word.
create or alter trigger CEMPLOT_LIST_NAMES for CEMPLOT
active before insert or update position 10
as
declare variable OWNERS varchar(4000);
declare variable OCCUPANTS varchar(4000);
declare variable RESERVED varchar(4000);
begin
  OWNERS = coalesce(
    (select cast(substring(list(trim(coalesce(c.LAST_NAME, '')
                            || iif(coalesce(c.FIRST_NAME, '') = '', '', ', ' || c.FIRST_NAME)), '; ')
                           from 1 for 4000) as varchar(4000))
       from QV_CONTACTS_DEEDS cd
       join QV_CONTACTS c on c.CONTACT_ID = cd.CONTACT_ID
      where cd.DEEDCEMCODE = new.CODE and cd.DEEDNBR = new.DEEDNBR and cd.ISOWNER = 'Y'), '');
  OCCUPANTS = coalesce(
    (select cast(substring(list(trim(coalesce(o.OCCLNAME, '')
                            || iif(coalesce(o.OCCFNAME, '') = '', '', ', ' || o.OCCFNAME)), '; ')
                           from 1 for 4000) as varchar(4000))
       from CEMOCC o
      where o.OCCCEMCODE = new.CODE and o.OCCIDNBR = new.OCCIDNBR), '');
  RESERVED = coalesce(
    (select cast(substring(list(trim(coalesce(c.LAST_NAME, '')
                            || iif(coalesce(c.FIRST_NAME, '') = '', '', ', ' || c.FIRST_NAME)), '; ')
                           from 1 for 4000) as varchar(4000))
       from QV_PLOT_RESERVED_CONTACTS r
       join QV_CONTACTS c on c.CONTACT_ID = r.CONTACT_ID
      where r.LEVEL1 = new.LEVEL1 and r.LEVEL2 = new.LEVEL2 and r.LEVEL3 = new.LEVEL3
        and r.LEVEL4 = new.LEVEL4 and r.LEVEL5 = new.LEVEL5), '');
  new.OWNERNAMES_LIST_UPPER = upper(substring(OWNERS from 1 for 1000));
  new.OCCNAMES_LIST_UPPER = upper(substring(OCCUPANTS from 1 for 1000));
  new.RESERVED_NAMES_LIST_UPPER = upper(substring(RESERVED from 1 for 1000));
  new.OWNERNAMES_DN = OWNERS;
  new.OWNERNAMES_UPPER_DN = upper(OWNERS);
  new.OCCNAMES_DN = OCCUPANTS;
  new.OCCNAMES_UPPER_DN = upper(OCCUPANTS);
  new.RESERVED_NAMES_DN = RESERVED;
  new.RESERVED_NAMES_UPPER_DN = upper(RESERVED);
  new.STATUSNAME_DN = coalesce((select STATUSNAME from CEMSTAT where STATUSCODE = new.STATUSCODE), '');
  new.STATUSNAME_UPPER_DN = upper(new.STATUSNAME_DN);
  new.SITETYPENAME_DN = coalesce((select SITETYPENAME from CEMSTYPE
                                   where SITETYPECODE = new.SITETYPECODE), '');
  new.SITETYPENAME_UPPER_DN = upper(new.SITETYPENAME_DN);
  new.CERTIFICATENBR_DN = coalesce((select CERTIFICATENBR from CEMDEED
                                     where DEEDCEMCODE = new.CODE and DEEDNBR = new.DEEDNBR), '');
  new.CERTIFICATENBR_UPPER_DN = upper(new.CERTIFICATENBR_DN);
  if (updating and rdb$get_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH') = '1') then
  begin
    new.LASTEDITDATE = old.LASTEDITDATE;
    new.LASTEDITUSER = old.LASTEDITUSER;
  end
end^

-- A deed's certificate number, a status name and a site-type name: the graves
-- that show them.
create trigger CEMDEED_LIST_NAMES for CEMDEED
active after insert or update or delete position 10
as
begin
  if (updating and old.DEEDCEMCODE is not distinct from new.DEEDCEMCODE
      and old.DEEDNBR is not distinct from new.DEEDNBR
      and old.CERTIFICATENBR is not distinct from new.CERTIFICATENBR) then
    exit;
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', '1');
  if (not deleting) then
    update CEMPLOT set DEEDNBR = DEEDNBR where CODE = new.DEEDCEMCODE and DEEDNBR = new.DEEDNBR;
  if (deleting or old.DEEDCEMCODE is distinct from new.DEEDCEMCODE
      or old.DEEDNBR is distinct from new.DEEDNBR) then
    update CEMPLOT set DEEDNBR = DEEDNBR where CODE = old.DEEDCEMCODE and DEEDNBR = old.DEEDNBR;
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
  when any do
  begin
    rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
    exception;
  end
end^

create trigger CEMSTAT_LIST_NAMES for CEMSTAT
active after update position 10
as
begin
  if (old.STATUSCODE is not distinct from new.STATUSCODE
      and old.STATUSNAME is not distinct from new.STATUSNAME) then
    exit;
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', '1');
  update CEMPLOT set STATUSCODE = STATUSCODE where STATUSCODE in (old.STATUSCODE, new.STATUSCODE);
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
  when any do
  begin
    rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
    exception;
  end
end^

create trigger CEMSTYPE_LIST_NAMES for CEMSTYPE
active after update position 10
as
begin
  if (old.SITETYPECODE is not distinct from new.SITETYPECODE
      and old.SITETYPENAME is not distinct from new.SITETYPENAME) then
    exit;
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', '1');
  update CEMPLOT set SITETYPECODE = SITETYPECODE
   where SITETYPECODE in (old.SITETYPECODE, new.SITETYPECODE);
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
  when any do
  begin
    rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
    exception;
  end
end^

-- Graves written before the copies were kept: each is refreshed once, its
-- edit stamp kept.
execute block
as
begin
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', '1');
  update CEMPLOT set LEVEL1 = LEVEL1;
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
end^

SET TERM ; ^
