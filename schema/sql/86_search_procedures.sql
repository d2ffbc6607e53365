-- The selectable procedures and the view that the search criteria join: each
-- returns the keys of the graves, deeds, occupants or contacts that one kind
-- of criterion selects, so that the criteria can join them by key.
--
-- Name bounds compare the upper-case name columns: a blank bound is not
-- given; an end bound also admits the names that begin with it (SMITH admits
-- SMITHSON). The range procedures receive a ready-made condition that the
-- desktop's range frame writes; they run it with the caller's rights, so it
-- can select nothing the caller could not select directly.

SET TERM ^ ;

-- Graves with a service item: of the listed items (a comma-separated list of
-- ids; blank: any), active and paid as asked ('y' or 'n'; blank: either).
create procedure QV_SERVICE_ITEMS_FOR_PLOT (
  ITEMS varchar(4000), ACTIVE varchar(1), PAID varchar(1)
) returns (
  LEVEL1 VX4_ALPHA12, LEVEL2 QV_PLOT_LEVEL, LEVEL3 QV_PLOT_LEVEL, LEVEL4 QV_PLOT_LEVEL,
  LEVEL5 QV_PLOT_LEVEL
) as
declare variable LIST varchar(4002);
begin
  LIST = ',' || replace(coalesce(ITEMS, ''), ' ', '') || ',';
  for select distinct s.LEVEL1, s.LEVEL2, s.LEVEL3, s.LEVEL4, s.LEVEL5
        from QV_CONTACT_SERVICE_ITEMS s
       where s.LEVEL1 is not null
         and (trim(coalesce(:ITEMS, '')) = ''
              or position(',' || s.QV_SERVICE_ITEM_ID || ',' in :LIST) > 0)
         and (coalesce(:ACTIVE, '') = '' or lower(s.ACTIVE_YN) = lower(:ACTIVE))
         and (coalesce(:PAID, '') = '' or lower(s.PAID_YN) = lower(:PAID))
        into :LEVEL1, :LEVEL2, :LEVEL3, :LEVEL4, :LEVEL5
  do
    suspend;
end^

-- Deeds linked to a contact whose last and first names lie in the ranges.
create procedure QV_DEEDS_FOR_CONTACT_NAME (
  BEGINLAST QV_ALL_NAMES, ENDLAST QV_ALL_NAMES, BEGINFIRST QV_ALL_NAMES, ENDFIRST QV_ALL_NAMES
) returns (DEEDCEMCODE VX4_ALPHA10, DEEDNBR VX4_ALPHA16) as
begin
  for select distinct cd.DEEDCEMCODE, cd.DEEDNBR
        from QV_CONTACTS_DEEDS cd
        join QV_CONTACTS c on c.CONTACT_ID = cd.CONTACT_ID
       where (trim(coalesce(:BEGINLAST, '')) = '' or c.LAST_NAME_UPPER >= upper(:BEGINLAST))
         and (trim(coalesce(:ENDLAST, '')) = '' or c.LAST_NAME_UPPER <= upper(:ENDLAST)
              or c.LAST_NAME_UPPER starting with upper(:ENDLAST))
         and (trim(coalesce(:BEGINFIRST, '')) = '' or c.FIRST_NAME_UPPER >= upper(:BEGINFIRST))
         and (trim(coalesce(:ENDFIRST, '')) = '' or c.FIRST_NAME_UPPER <= upper(:ENDFIRST)
              or c.FIRST_NAME_UPPER starting with upper(:ENDFIRST))
        into :DEEDCEMCODE, :DEEDNBR
  do
    suspend;
end^

-- Graves reserved for a contact whose names lie in the ranges.
create procedure QV_GRAVES_FOR_RSVD_NAME (
  BEGINLAST QV_ALL_NAMES, ENDLAST QV_ALL_NAMES, BEGINFIRST QV_ALL_NAMES, ENDFIRST QV_ALL_NAMES
) returns (
  LEVEL1 VX4_ALPHA12, LEVEL2 QV_PLOT_LEVEL, LEVEL3 QV_PLOT_LEVEL, LEVEL4 QV_PLOT_LEVEL,
  LEVEL5 QV_PLOT_LEVEL
) as
begin
  for select distinct r.LEVEL1, r.LEVEL2, r.LEVEL3, r.LEVEL4, r.LEVEL5
        from QV_PLOT_RESERVED_CONTACTS r
        join QV_CONTACTS c on c.CONTACT_ID = r.CONTACT_ID
       where (trim(coalesce(:BEGINLAST, '')) = '' or c.LAST_NAME_UPPER >= upper(:BEGINLAST))
         and (trim(coalesce(:ENDLAST, '')) = '' or c.LAST_NAME_UPPER <= upper(:ENDLAST)
              or c.LAST_NAME_UPPER starting with upper(:ENDLAST))
         and (trim(coalesce(:BEGINFIRST, '')) = '' or c.FIRST_NAME_UPPER >= upper(:BEGINFIRST))
         and (trim(coalesce(:ENDFIRST, '')) = '' or c.FIRST_NAME_UPPER <= upper(:ENDFIRST)
              or c.FIRST_NAME_UPPER starting with upper(:ENDFIRST))
        into :LEVEL1, :LEVEL2, :LEVEL3, :LEVEL4, :LEVEL5
  do
    suspend;
end^

-- The graves of one contact: those on the deeds the contact is linked to and
-- those reserved for the contact (the grave lists of a contact join it).
create procedure QV_CONTACTS_GRAVESFORID (CONTACTID integer)
returns (
  LEVEL1 VX4_ALPHA12, LEVEL2 QV_PLOT_LEVEL, LEVEL3 QV_PLOT_LEVEL, LEVEL4 QV_PLOT_LEVEL,
  LEVEL5 QV_PLOT_LEVEL
) as
begin
  for select p.LEVEL1, p.LEVEL2, p.LEVEL3, p.LEVEL4, p.LEVEL5
        from QV_CONTACTS_DEEDS cd
        join CEMPLOT p on p.CODE = cd.DEEDCEMCODE and p.DEEDNBR = cd.DEEDNBR
       where cd.CONTACT_ID = :CONTACTID
      union
      select r.LEVEL1, r.LEVEL2, r.LEVEL3, r.LEVEL4, r.LEVEL5
        from QV_PLOT_RESERVED_CONTACTS r
       where r.CONTACT_ID = :CONTACTID
        into :LEVEL1, :LEVEL2, :LEVEL3, :LEVEL4, :LEVEL5
  do
    suspend;
end^

-- The occupants of the graves on the deeds a contact is linked to.
create procedure CEM_OCCUPANTS_FOR_CONTACT_ID (CONTACTID integer)
returns (OFCI_CEMCODE VX4_ALPHA10, OFCI_OCCIDNBR integer, OFCI_OCCLEVEL integer) as
begin
  for select distinct o.OCCCEMCODE, o.OCCIDNBR, o.OCCLEVEL
        from QV_CONTACTS_DEEDS cd
        join CEMPLOT p on p.CODE = cd.DEEDCEMCODE and p.DEEDNBR = cd.DEEDNBR
        join CEMOCC o on o.OCCCEMCODE = p.CODE and o.OCCIDNBR = p.OCCIDNBR
       where cd.CONTACT_ID = :CONTACTID and p.OCCIDNBR <> 0
        into :OFCI_CEMCODE, :OFCI_OCCIDNBR, :OFCI_OCCLEVEL
  do
    suspend;
end^

-- The occupants of the graves of the deed with this certificate number.
create procedure CEM_OCCUPANTS_FOR_CERTIFICATE (CERTIFICATE VX4_ALPHA16)
returns (OFCI_CEMCODE VX4_ALPHA10, OFCI_OCCIDNBR integer, OFCI_OCCLEVEL integer) as
begin
  for select distinct o.OCCCEMCODE, o.OCCIDNBR, o.OCCLEVEL
        from CEMDEED d
        join CEMPLOT p on p.CODE = d.DEEDCEMCODE and p.DEEDNBR = d.DEEDNBR
        join CEMOCC o on o.OCCCEMCODE = p.CODE and o.OCCIDNBR = p.OCCIDNBR
       where upper(d.CERTIFICATENBR) = upper(:CERTIFICATE) and p.OCCIDNBR <> 0
        into :OFCI_CEMCODE, :OFCI_OCCIDNBR, :OFCI_OCCLEVEL
  do
    suspend;
end^

-- Contacts on the deeds of the graves the range selects (deed alias cd,
-- grave columns unqualified).
create procedure QV_CONTACTS_FOR_PLOT (RANGESQL varchar(4000))
returns (CONTACT_ID integer) as
begin
  for execute statement
      'select distinct ccd.CONTACT_ID from QV_CONTACTS_DEEDS ccd ' ||
      'join CEMDEED cd on cd.DEEDCEMCODE = ccd.DEEDCEMCODE and cd.DEEDNBR = ccd.DEEDNBR ' ||
      'join CEMPLOT on CEMPLOT.CODE = cd.DEEDCEMCODE and CEMPLOT.DEEDNBR = cd.DEEDNBR ' ||
      'where ' || RANGESQL
      into :CONTACT_ID
  do
    suspend;
end^

-- Contacts holding a reservation on the graves the range selects (grave alias p).
create procedure QV_CONTACTS_FOR_RESERVED (RANGESQL varchar(4000))
returns (CONTACT_ID integer) as
begin
  for execute statement
      'select distinct r.CONTACT_ID from QV_PLOT_RESERVED_CONTACTS r ' ||
      'join CEMPLOT p on p.LEVEL1 = r.LEVEL1 and p.LEVEL2 = r.LEVEL2 and p.LEVEL3 = r.LEVEL3 ' ||
      'and p.LEVEL4 = r.LEVEL4 and p.LEVEL5 = r.LEVEL5 ' ||
      'where ' || RANGESQL
      into :CONTACT_ID
  do
    suspend;
end^

-- Contacts looking after an occupant of the graves the range selects
-- (caretaker alias ccr, grave columns unqualified).
create procedure QV_CONTACTS_FOR_CARETAKERS (RANGESQL varchar(4000))
returns (CONTACT_ID integer) as
begin
  for execute statement
      'select distinct ccr.CONTACT_ID from QV_CARETAKERS ccr ' ||
      'join CEMPLOT on CEMPLOT.CODE = ccr.OCCCEMCODE and CEMPLOT.OCCIDNBR = ccr.OCCIDNBR ' ||
      'where ' || RANGESQL
      into :CONTACT_ID
  do
    suspend;
end^

SET TERM ; ^

-- The contact names (last and first, upper case) that occur more than once.
create view QV_DUPLICATE_CONTACTS (LAST_NAME_UPPER, FIRST_NAME_UPPER) as
select LAST_NAME_UPPER, FIRST_NAME_UPPER
  from QV_CONTACTS
 group by LAST_NAME_UPPER, FIRST_NAME_UPPER
having count(*) > 1;

commit;
