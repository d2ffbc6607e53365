-- The grave list's upper-case name lists, stored on the grave so that the list
-- can be sorted and paged on them through an index instead of computing every
-- grave's lists before sorting (QV_LIST_CEMPLOT reads them as OWNERNAMES_UPPER,
-- OCCNAMES_UPPER and RESERVED_NAMES_UPPER_DN).
--
-- Each holds the upper-cased list the view shows ("LAST, FIRST" per person,
-- joined by "; "), cut at 1000 characters so that the index key (the list and
-- the five levels) stays within the server's key size; a grave without names
-- holds '' (not NULL), so that a keyset page after such a grave compares equal
-- values. The database keeps them current whoever writes: the grave's own
-- trigger recomputes them on every insert and update, whatever the statement
-- wrote into them, and the tables they are taken from (owners' deed links,
-- occupants, reserved contacts, contacts' names) refresh the graves they touch.
-- Such a refresh is no edit of the grave: it keeps the grave's LASTEDITDATE and
-- LASTEDITUSER, so the incremental web export does not resend the grave.
-- The columns are not in the table file: no program reads or writes them.
alter table CEMPLOT add OWNERNAMES_LIST_UPPER varchar(1000) default '' not null;
alter table CEMPLOT add OCCNAMES_LIST_UPPER varchar(1000) default '' not null;
alter table CEMPLOT add RESERVED_NAMES_LIST_UPPER varchar(1000) default '' not null;

SET TERM ^ ;

-- Position 10: after the last-edit trigger (0), so that a refresh can put the
-- grave's stamp back.
create trigger CEMPLOT_LIST_NAMES for CEMPLOT
active before insert or update position 10
as
begin
  new.OWNERNAMES_LIST_UPPER = coalesce(
    (select cast(upper(substring(list(trim(coalesce(c.LAST_NAME, '')
                                  || iif(coalesce(c.FIRST_NAME, '') = '', '', ', ' || c.FIRST_NAME)), '; ')
                                 from 1 for 1000)) as varchar(1000))
       from QV_CONTACTS_DEEDS cd
       join QV_CONTACTS c on c.CONTACT_ID = cd.CONTACT_ID
      where cd.DEEDCEMCODE = new.CODE and cd.DEEDNBR = new.DEEDNBR and cd.ISOWNER = 'Y'), '');
  new.OCCNAMES_LIST_UPPER = coalesce(
    (select cast(upper(substring(list(trim(coalesce(o.OCCLNAME, '')
                                  || iif(coalesce(o.OCCFNAME, '') = '', '', ', ' || o.OCCFNAME)), '; ')
                                 from 1 for 1000)) as varchar(1000))
       from CEMOCC o
      where o.OCCCEMCODE = new.CODE and o.OCCIDNBR = new.OCCIDNBR), '');
  new.RESERVED_NAMES_LIST_UPPER = coalesce(
    (select cast(upper(substring(list(trim(coalesce(c.LAST_NAME, '')
                                  || iif(coalesce(c.FIRST_NAME, '') = '', '', ', ' || c.FIRST_NAME)), '; ')
                                 from 1 for 1000)) as varchar(1000))
       from QV_PLOT_RESERVED_CONTACTS r
       join QV_CONTACTS c on c.CONTACT_ID = r.CONTACT_ID
      where r.LEVEL1 = new.LEVEL1 and r.LEVEL2 = new.LEVEL2 and r.LEVEL3 = new.LEVEL3
        and r.LEVEL4 = new.LEVEL4 and r.LEVEL5 = new.LEVEL5), '');
  if (updating and rdb$get_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH') = '1') then
  begin
    new.LASTEDITDATE = old.LASTEDITDATE;
    new.LASTEDITUSER = old.LASTEDITUSER;
  end
end^

-- The refreshes below mark the transaction while their update runs and clear
-- the mark afterwards, also when the update fails.
create trigger CEMOCC_LIST_NAMES for CEMOCC
active after insert or update or delete position 10
as
begin
  if (updating and old.OCCCEMCODE is not distinct from new.OCCCEMCODE
      and old.OCCIDNBR is not distinct from new.OCCIDNBR
      and old.OCCLNAME is not distinct from new.OCCLNAME
      and old.OCCFNAME is not distinct from new.OCCFNAME) then
    exit;
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', '1');
  if (not deleting) then
    update CEMPLOT set OCCIDNBR = OCCIDNBR where CODE = new.OCCCEMCODE and OCCIDNBR = new.OCCIDNBR;
  if (deleting or old.OCCCEMCODE is distinct from new.OCCCEMCODE
      or old.OCCIDNBR is distinct from new.OCCIDNBR) then
    update CEMPLOT set OCCIDNBR = OCCIDNBR where CODE = old.OCCCEMCODE and OCCIDNBR = old.OCCIDNBR;
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
  when any do
  begin
    rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
    exception;
  end
end^

create trigger QV_CONTACTS_DEEDS_LIST_NAMES for QV_CONTACTS_DEEDS
active after insert or update or delete position 10
as
begin
  if (updating and old.DEEDCEMCODE is not distinct from new.DEEDCEMCODE
      and old.DEEDNBR is not distinct from new.DEEDNBR
      and old.CONTACT_ID is not distinct from new.CONTACT_ID
      and old.ISOWNER is not distinct from new.ISOWNER) then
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

create trigger QV_PLOT_RESERVED_LIST_NAMES for QV_PLOT_RESERVED_CONTACTS
active after insert or update or delete position 10
as
begin
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', '1');
  if (not deleting) then
    update CEMPLOT set LEVEL1 = LEVEL1
     where LEVEL1 = new.LEVEL1 and LEVEL2 = new.LEVEL2 and LEVEL3 = new.LEVEL3
       and LEVEL4 = new.LEVEL4 and LEVEL5 = new.LEVEL5;
  if (deleting or old.LEVEL1 is distinct from new.LEVEL1 or old.LEVEL2 is distinct from new.LEVEL2
      or old.LEVEL3 is distinct from new.LEVEL3 or old.LEVEL4 is distinct from new.LEVEL4
      or old.LEVEL5 is distinct from new.LEVEL5) then
    update CEMPLOT set LEVEL1 = LEVEL1
     where LEVEL1 = old.LEVEL1 and LEVEL2 = old.LEVEL2 and LEVEL3 = old.LEVEL3
       and LEVEL4 = old.LEVEL4 and LEVEL5 = old.LEVEL5;
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
  when any do
  begin
    rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
    exception;
  end
end^

-- A renamed contact: the graves of the deeds it owns and of its reservations.
create trigger QV_CONTACTS_LIST_NAMES for QV_CONTACTS
active after update position 10
as
declare variable CODE varchar(10);
declare variable DEEDNBR varchar(16);
declare variable L1 varchar(12);
declare variable L2 varchar(13);
declare variable L3 varchar(13);
declare variable L4 varchar(13);
declare variable L5 varchar(13);
begin
  if (old.LAST_NAME is not distinct from new.LAST_NAME
      and old.FIRST_NAME is not distinct from new.FIRST_NAME) then
    exit;
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', '1');
  for select distinct DEEDCEMCODE, DEEDNBR from QV_CONTACTS_DEEDS
       where CONTACT_ID = new.CONTACT_ID and ISOWNER = 'Y'
        into :CODE, :DEEDNBR do
    update CEMPLOT set DEEDNBR = DEEDNBR where CODE = :CODE and DEEDNBR = :DEEDNBR;
  for select distinct LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5 from QV_PLOT_RESERVED_CONTACTS
       where CONTACT_ID = new.CONTACT_ID
        into :L1, :L2, :L3, :L4, :L5 do
    update CEMPLOT set LEVEL1 = LEVEL1
     where LEVEL1 = :L1 and LEVEL2 = :L2 and LEVEL3 = :L3 and LEVEL4 = :L4 and LEVEL5 = :L5;
  rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
  when any do
  begin
    rdb$set_context('USER_TRANSACTION', 'QV_GRAVE_NAMES_REFRESH', null);
    exception;
  end
end^

SET TERM ; ^

-- The grave list's sort orders on a name list walk these (the levels follow as
-- the tie-break the pages add).
create index IX_PLOT_OWNER_LIST on CEMPLOT
  (OWNERNAMES_LIST_UPPER, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5);
create index IX_PLOT_OCC_LIST on CEMPLOT
  (OCCNAMES_LIST_UPPER, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5);
create index IX_PLOT_RESERVED_LIST on CEMPLOT
  (RESERVED_NAMES_LIST_UPPER, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5);
-- Descending twins for the prior pages, which read the reversed order.
create descending index IX_PLOT_OWNER_LIST_D on CEMPLOT
  (OWNERNAMES_LIST_UPPER, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5);
create descending index IX_PLOT_OCC_LIST_D on CEMPLOT
  (OCCNAMES_LIST_UPPER, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5);
create descending index IX_PLOT_RESERVED_LIST_D on CEMPLOT
  (RESERVED_NAMES_LIST_UPPER, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5);
