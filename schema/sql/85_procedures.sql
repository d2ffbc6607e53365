-- The server procedures the data store calls that no table's own file
-- defines. Each says what it does; where only a maintenance tool would call
-- it, it does the least sound thing its name promises.
--
-- Procedures that take names of tables, columns or indexes check them against
-- the system tables before they build a statement, and pass values as
-- parameters, so that no argument can become SQL of its own.

create exception QV_BAD_NAME 'A table, column or index name was refused.';

create table QV_CONTACT_SETTINGS (
  ALLOWDUPLICATECONTACTSYN char(1) default 'n' not null
);
insert into QV_CONTACT_SETTINGS (ALLOWDUPLICATECONTACTSYN) values ('n');

create exception SY_ATH_NOT_PERMITTED 'You do not have the rights this needs.';

SET TERM ^ ;

-- Numbers per cemetery, kept in CEMCNTRL: kind 1 numbers deeds, kind 3 the
-- occupancies of graves (the number an occupant row shares with its grave).
create procedure CEMDEED_NEW_ID (CEM_CODE varchar(10), HOW_MANY integer)
returns (FIRST_NEW_ID integer)
as
begin
  execute procedure CEMCNTRL_NEW_ID :CEM_CODE, 1, :HOW_MANY returning_values :FIRST_NEW_ID;
end^

create procedure CEMOCC_NEW_ID (CEM_CODE varchar(10), HOW_MANY integer)
returns (FIRST_NEW_ID integer)
as
begin
  execute procedure CEMCNTRL_NEW_ID :CEM_CODE, 3, :HOW_MANY returning_values :FIRST_NEW_ID;
end^

create procedure CEMPLOT_ROWCOUNT
returns (NROWS integer)
as
begin
  select count(*) from CEMPLOT into :NROWS;
end^

-- The number of deeds with the number in the cemetery (0 or 1).
create procedure QV_COUNT_DEEDS (CEM_CODE varchar(10), DEEDNBR varchar(30))
returns (NROWS integer)
as
begin
  select count(*) from CEMDEED where DEEDCEMCODE = :CEM_CODE and DEEDNBR = :DEEDNBR into :NROWS;
  suspend;
end^

-- Deletes the deed when no grave refers to it any more, with its contact links.
create procedure CEMDEED_DELETE_ORPHAN_DEEDS (DEEDCEMCODE varchar(10), DEEDNBR varchar(30))
as
begin
  if (coalesce(DEEDNBR, '') = '') then exit;
  if (exists (select 1 from CEMPLOT p where p.CODE = :DEEDCEMCODE and p.DEEDNBR = :DEEDNBR)) then exit;
  delete from QV_CONTACTS_DEEDS cd where cd.DEEDCEMCODE = :DEEDCEMCODE and cd.DEEDNBR = :DEEDNBR;
  delete from CEMDEED d where d.DEEDCEMCODE = :DEEDCEMCODE and d.DEEDNBR = :DEEDNBR;
end^

-- Removes the contact's deed links whose deed no longer exists.
create procedure CEM_DEL_ORPHAN_CONTACTDEEDS (CONTACTID integer)
as
begin
  delete from QV_CONTACTS_DEEDS cd
   where cd.CONTACT_ID = :CONTACTID
     and not exists (select 1 from CEMDEED d
                      where d.DEEDCEMCODE = cd.DEEDCEMCODE and d.DEEDNBR = cd.DEEDNBR);
end^

-- Owner names of a deed: the contacts linked to it as owners, in name order.
create procedure CEMOCC_OWNERS (CODE varchar(10), DEEDNBR varchar(30))
returns (OWNER_NAMES varchar(2000), OWNER_NAMES_WITH_CRLF varchar(2000),
         FIRST_OWNERNAME varchar(200), LAST_OWNERNAME varchar(200),
         FIRST_OWNERMAILNAME varchar(200), LAST_OWNERMAILNAME varchar(200))
as
declare variable LNAME varchar(100);
declare variable FNAME varchar(100);
declare variable SHOWN varchar(200);
declare variable MAILNAME varchar(200);
begin
  OWNER_NAMES = '';
  OWNER_NAMES_WITH_CRLF = '';
  for select trim(coalesce(c.LAST_NAME, '')), trim(coalesce(c.FIRST_NAME, ''))
        from QV_CONTACTS_DEEDS cd join QV_CONTACTS c on c.CONTACT_ID = cd.CONTACT_ID
       where cd.DEEDCEMCODE = :CODE and cd.DEEDNBR = :DEEDNBR and upper(cd.ISOWNER) = 'Y'
       order by c.LAST_NAME, c.FIRST_NAME
      into :LNAME, :FNAME
  do
  begin
    SHOWN = LNAME || iif(FNAME = '', '', ', ' || FNAME);
    MAILNAME = trim(FNAME || ' ' || LNAME);
    if (FIRST_OWNERNAME is null) then
    begin
      FIRST_OWNERNAME = SHOWN;
      FIRST_OWNERMAILNAME = MAILNAME;
    end
    LAST_OWNERNAME = SHOWN;
    LAST_OWNERMAILNAME = MAILNAME;
    OWNER_NAMES = OWNER_NAMES || iif(OWNER_NAMES = '', cast('' as varchar(2)), '; ') || SHOWN;
    OWNER_NAMES_WITH_CRLF = OWNER_NAMES_WITH_CRLF || iif(OWNER_NAMES_WITH_CRLF = '', cast('' as varchar(2)), ascii_char(13) || ascii_char(10)) || SHOWN;
  end
  FIRST_OWNERNAME = coalesce(FIRST_OWNERNAME, '');
  LAST_OWNERNAME = coalesce(LAST_OWNERNAME, '');
  FIRST_OWNERMAILNAME = coalesce(FIRST_OWNERMAILNAME, '');
  LAST_OWNERMAILNAME = coalesce(LAST_OWNERMAILNAME, '');
end^

-- Occupant names of a grave (cemetery code and occupancy number), by level.
create procedure CEMPLOT_OCCUPANTS (CODE varchar(10), OCCIDNBR integer)
returns (OCC_NAMES varchar(2000), OCC_NAMES_WITH_CRLF varchar(2000), FIRST_OCCNAME varchar(200),
         LAST_OCCNAME varchar(200), OCC_NAMES_SMALL varchar(255))
as
declare variable SHOWN varchar(200);
begin
  OCC_NAMES = '';
  OCC_NAMES_WITH_CRLF = '';
  for select trim(coalesce(o.OCCLNAME, '')) || iif(trim(coalesce(o.OCCFNAME, '')) = '', '', ', ' || trim(o.OCCFNAME))
        from CEMOCC o
       where o.OCCCEMCODE = :CODE and o.OCCIDNBR = :OCCIDNBR
       order by o.OCCLEVEL
      into :SHOWN
  do
  begin
    if (FIRST_OCCNAME is null) then FIRST_OCCNAME = SHOWN;
    LAST_OCCNAME = SHOWN;
    OCC_NAMES = OCC_NAMES || iif(OCC_NAMES = '', cast('' as varchar(2)), '; ') || SHOWN;
    OCC_NAMES_WITH_CRLF = OCC_NAMES_WITH_CRLF || iif(OCC_NAMES_WITH_CRLF = '', cast('' as varchar(2)), ascii_char(13) || ascii_char(10)) || SHOWN;
  end
  FIRST_OCCNAME = coalesce(FIRST_OCCNAME, '');
  LAST_OCCNAME = coalesce(LAST_OCCNAME, '');
  OCC_NAMES_SMALL = left(OCC_NAMES, 255);
end^

create procedure CEMPLOT_OWNERS_AND_OCCUPANTS (CODE varchar(10), DEEDNBR varchar(30), OCCIDNBR integer)
returns (OWNER_NAMES varchar(2000), OCCUPANT_NAMES varchar(2000), OWNER_NAMES_SMALL varchar(255),
         OCC_NAMES_SMALL varchar(255))
as
declare variable T1 varchar(2000);
declare variable T2 varchar(200);
declare variable T3 varchar(200);
declare variable T4 varchar(200);
declare variable T5 varchar(200);
begin
  execute procedure CEMOCC_OWNERS :CODE, :DEEDNBR
    returning_values :OWNER_NAMES, :T1, :T2, :T3, :T4, :T5;
  execute procedure CEMPLOT_OCCUPANTS :CODE, :OCCIDNBR
    returning_values :OCCUPANT_NAMES, :T1, :T2, :T3, :T5;
  OWNER_NAMES = coalesce(OWNER_NAMES, '');
  OCCUPANT_NAMES = coalesce(OCCUPANT_NAMES, '');
  OWNER_NAMES_SMALL = left(OWNER_NAMES, 255);
  OCC_NAMES_SMALL = left(OCCUPANT_NAMES, 255);
end^

-- Names of the contacts for whom the grave at the location is reserved.
create procedure CEMPLOT_RESERVEDNAMES (LEVEL1 varchar(12), LEVEL2 varchar(13), LEVEL3 varchar(13),
                                       LEVEL4 varchar(13), LEVEL5 varchar(13))
returns (RESERVED_NAMES varchar(2000), RESERVED_NAMES_WITH_CRLF varchar(2000),
         FIRST_RESERVED_NAME varchar(200), LAST_RESERVED_NAME varchar(200),
         RESERVED_NAMES_SMALL varchar(255))
as
declare variable SHOWN varchar(200);
begin
  RESERVED_NAMES = '';
  RESERVED_NAMES_WITH_CRLF = '';
  for select trim(coalesce(c.LAST_NAME, '')) || iif(trim(coalesce(c.FIRST_NAME, '')) = '', '', ', ' || trim(c.FIRST_NAME))
        from QV_PLOT_RESERVED_CONTACTS r join QV_CONTACTS c on c.CONTACT_ID = r.CONTACT_ID
       where r.LEVEL1 = :LEVEL1 and r.LEVEL2 = :LEVEL2 and r.LEVEL3 = :LEVEL3
         and r.LEVEL4 = :LEVEL4 and r.LEVEL5 = :LEVEL5
       order by c.LAST_NAME, c.FIRST_NAME
      into :SHOWN
  do
  begin
    if (FIRST_RESERVED_NAME is null) then FIRST_RESERVED_NAME = SHOWN;
    LAST_RESERVED_NAME = SHOWN;
    RESERVED_NAMES = RESERVED_NAMES || iif(RESERVED_NAMES = '', cast('' as varchar(2)), '; ') || SHOWN;
    RESERVED_NAMES_WITH_CRLF = RESERVED_NAMES_WITH_CRLF || iif(RESERVED_NAMES_WITH_CRLF = '', cast('' as varchar(2)), ascii_char(13) || ascii_char(10)) || SHOWN;
  end
  FIRST_RESERVED_NAME = coalesce(FIRST_RESERVED_NAME, '');
  LAST_RESERVED_NAME = coalesce(LAST_RESERVED_NAME, '');
  RESERVED_NAMES_SMALL = left(RESERVED_NAMES, 255);
end^

-- The names of a grave location: the cemetery's name, its level captions with
-- the given level values, and the whole location with and without the code.
create procedure QV_GRAVE_ALIASES_EXEC (CODE varchar(10), LEVEL2 varchar(13), LEVEL3 varchar(13),
                                       LEVEL4 varchar(13), LEVEL5 varchar(13))
returns (NAME varchar(60), LEVEL2DESC varchar(60), LEVEL3DESC varchar(60), LEVEL4DESC varchar(60),
         LEVEL5DESC varchar(60), LOCATION varchar(400), LOCATIONWITHCODE varchar(400),
         LOCATIONNOCODE varchar(400))
as
begin
  select trim(coalesce(NAME, '')),
         trim(trim(coalesce(LEVEL2NAME, '')) || ' ' || trim(coalesce(:LEVEL2, ''))),
         trim(trim(coalesce(LEVEL3NAME, '')) || ' ' || trim(coalesce(:LEVEL3, ''))),
         trim(trim(coalesce(LEVEL4NAME, '')) || ' ' || trim(coalesce(:LEVEL4, ''))),
         trim(trim(coalesce(LEVEL5NAME, '')) || ' ' || trim(coalesce(:LEVEL5, '')))
    from CEMCF where CODE = :CODE
    into :NAME, :LEVEL2DESC, :LEVEL3DESC, :LEVEL4DESC, :LEVEL5DESC;
  if (row_count = 0) then exit;
  LOCATIONNOCODE = trim(LEVEL2DESC || ' ' || LEVEL3DESC || ' ' || LEVEL4DESC || ' ' || LEVEL5DESC);
  LOCATION = trim(NAME || ' ' || LOCATIONNOCODE);
  LOCATIONWITHCODE = trim(CODE || ' ' || LOCATIONNOCODE);
  suspend;
end^

-- Whether a contact with the same name and address exists already: 'y' or
-- 'n' ('n' when duplicates are allowed). An update ('y' in the second input)
-- leaves the contact itself out of the comparison. (INSERTING and UPDATING
-- are words of the procedure language, so the inputs have other names; the
-- callers pass them by position.)
create procedure QV_CONTACTS_GETALLOWDUPLICATES
returns (ALLOWDUPS varchar(1))
as
begin
  ALLOWDUPS = 'n';
  select first 1 lower(trim(ALLOWDUPLICATECONTACTSYN)) from QV_CONTACT_SETTINGS into :ALLOWDUPS;
  ALLOWDUPS = coalesce(ALLOWDUPS, 'n');
end^

create procedure QV_CONTACTS_SETALLOWDUPLICATES (ALLOWDUPS varchar(1))
as
begin
  update QV_CONTACT_SETTINGS set ALLOWDUPLICATECONTACTSYN = lower(:ALLOWDUPS);
  if (row_count = 0) then
    insert into QV_CONTACT_SETTINGS (ALLOWDUPLICATECONTACTSYN) values (lower(:ALLOWDUPS));
end^

create procedure QV_CONTACTS_TEST_DUPLICATE (IS_INSERTING varchar(1), IS_UPDATING varchar(1), CONTACT_ID integer,
    LAST_NAME varchar(60), FIRST_NAME varchar(60), SUFFIX varchar(20), ADDRESS1 varchar(60),
    ADDRESS2 varchar(60), CITY varchar(60), STATE varchar(20), ZIPCODE varchar(20))
returns (ISDUPLICATE varchar(1))
as
declare variable ALLOWED varchar(1);
begin
  ISDUPLICATE = 'n';
  execute procedure QV_CONTACTS_GETALLOWDUPLICATES returning_values :ALLOWED;
  if (ALLOWED <> 'y' and exists (
        select 1 from QV_CONTACTS c
         where c.LAST_NAME_UPPER = upper(trim(coalesce(:LAST_NAME, '')))
           and c.FIRST_NAME_UPPER = upper(trim(coalesce(:FIRST_NAME, '')))
           and coalesce(c.SUFFIX_UPPER, '') = upper(trim(coalesce(:SUFFIX, '')))
           and coalesce(c.ADDRESS1_UPPER, '') = upper(trim(coalesce(:ADDRESS1, '')))
           and coalesce(c.ADDRESS2_UPPER, '') = upper(trim(coalesce(:ADDRESS2, '')))
           and coalesce(c.CITY_UPPER, '') = upper(trim(coalesce(:CITY, '')))
           and coalesce(c.STATE_UPPER, '') = upper(trim(coalesce(:STATE, '')))
           and coalesce(c.ZIPCODE_UPPER, '') = upper(trim(coalesce(:ZIPCODE, '')))
           and (lower(coalesce(:IS_UPDATING, 'n')) <> 'y' or c.CONTACT_ID <> :CONTACT_ID))) then
    ISDUPLICATE = 'y';
  suspend;
end^

-- Lists the contacts that duplicate an earlier one (same name and address):
-- the later contact's id, its last name and the last name it would get
-- marked as a duplicate. With TRACE 'y' nothing is changed; otherwise the
-- duplicates' last names are marked.
create procedure QV_UPDATE_DUPLICATE_CONTACTS (TRACE varchar(1))
returns (CONTACT_ID integer, OLDLASTNAME varchar(60), NEWLASTNAME varchar(60))
as
begin
  for select c.CONTACT_ID, c.LAST_NAME
        from QV_CONTACTS c
       where c.LAST_NAME not starting with '*'
         and exists (select 1 from QV_CONTACTS e
                      where e.CONTACT_ID < c.CONTACT_ID
                        and e.LAST_NAME_UPPER = c.LAST_NAME_UPPER
                        and e.FIRST_NAME_UPPER = c.FIRST_NAME_UPPER
                        and coalesce(e.ADDRESS1_UPPER, '') = coalesce(c.ADDRESS1_UPPER, '')
                        and coalesce(e.CITY_UPPER, '') = coalesce(c.CITY_UPPER, ''))
       order by c.CONTACT_ID
      into :CONTACT_ID, :OLDLASTNAME
  do
  begin
    NEWLASTNAME = left('*' || OLDLASTNAME, 60);
    if (lower(coalesce(TRACE, 'n')) <> 'y') then
      update QV_CONTACTS set LAST_NAME = :NEWLASTNAME where CONTACT_ID = :CONTACT_ID;
    suspend;
  end
end^

-- Moves the links of every contact marked as a duplicate to the earliest
-- contact of the same name and address, then deletes the duplicate.
create procedure QV_REMOVE_DUPLICATE_CONTACTS
as
declare variable DUP integer;
declare variable KEEP integer;
begin
  for select c.CONTACT_ID,
             (select min(e.CONTACT_ID) from QV_CONTACTS e
               where e.CONTACT_ID < c.CONTACT_ID and e.LAST_NAME not starting with '*'
                 and '*' || e.LAST_NAME_UPPER = c.LAST_NAME_UPPER
                 and e.FIRST_NAME_UPPER = c.FIRST_NAME_UPPER
                 and coalesce(e.ADDRESS1_UPPER, '') = coalesce(c.ADDRESS1_UPPER, '')
                 and coalesce(e.CITY_UPPER, '') = coalesce(c.CITY_UPPER, ''))
        from QV_CONTACTS c
       where c.LAST_NAME starting with '*'
      into :DUP, :KEEP
  do
  begin
    if (KEEP is not null) then
    begin
      update QV_CONTACTS_DEEDS d set CONTACT_ID = :KEEP
       where d.CONTACT_ID = :DUP
         and not exists (select 1 from QV_CONTACTS_DEEDS k where k.CONTACT_ID = :KEEP
                            and k.DEEDCEMCODE = d.DEEDCEMCODE and k.DEEDNBR = d.DEEDNBR);
      delete from QV_CONTACTS_DEEDS where CONTACT_ID = :DUP;
      update QV_CONTACTS_OCCUPANTS o set CONTACT_ID = :KEEP
       where o.CONTACT_ID = :DUP
         and not exists (select 1 from QV_CONTACTS_OCCUPANTS k where k.CONTACT_ID = :KEEP
                            and k.OCCCEMCODE = o.OCCCEMCODE and k.OCCIDNBR = o.OCCIDNBR
                            and k.OCCLEVEL = o.OCCLEVEL);
      delete from QV_CONTACTS_OCCUPANTS where CONTACT_ID = :DUP;
      update QV_CARETAKERS set CONTACT_ID = :KEEP where CONTACT_ID = :DUP;
      update QV_PLOT_RESERVED_CONTACTS set CONTACT_ID = :KEEP where CONTACT_ID = :DUP;
      delete from QV_CONTACTS_CONTACTS where PARENT_CONTACT_ID = :DUP or CHILD_CONTACT_ID = :DUP;
      delete from QV_CONTACT_ROLES where CONTACT_ID = :DUP;
      delete from QV_CONTACT_SERVICE_ITEMS where CONTACT_ID = :DUP;
      delete from QV_CONTACTS where CONTACT_ID = :DUP;
    end
  end
end^


-- Raises generators that fell behind the keys of their tables (after an
-- import wrote keys of its own), so that new keys never collide.
create procedure CEMCF_CALIBRATE_GENERATORS
as
declare variable GEN varchar(31);
declare variable TAB varchar(31);
declare variable COL varchar(31);
declare variable HIGHEST bigint;
declare variable CURRENT_VALUE bigint;
begin
  for
        select 'CEMBRLTP_IDS', 'CEMBRLTP', 'BURIALTYPECODE' from rdb$database
        union all select 'CEMCVTP_IDS', 'CEMCVTP', 'CVTYPECODE' from rdb$database
        union all select 'CEMEMPLY_IDS', 'CEMEMPLY', 'EMPNBR' from rdb$database
        union all select 'CEMETHBG_IDS', 'CEMETHBG', 'ETHNICBGCODE' from rdb$database
        union all select 'CEMFAITH_IDS', 'CEMFAITH', 'FAITHESTCODE' from rdb$database
        union all select 'CEMFNRL_IDS', 'CEMFNRL', 'FUNERALHOMECODE' from rdb$database
        union all select 'CEMIMGSP_IDS', 'CEMIMGSP', 'IMGSEARCHPATHNBR' from rdb$database
        union all select 'CEMMEMCO_IDS', 'CEMMEMCO', 'MEMCOMPANYCODE' from rdb$database
        union all select 'CEMMTYPE_IDS', 'CEMMTYPE', 'MEMTYPECODE' from rdb$database
        union all select 'CEMPCARE_IDS', 'CEMPCARE', 'PERPETUALCARECODE' from rdb$database
        union all select 'CEMPPLAN_IDS', 'CEMPPLAN', 'PURCHASEPLANCODE' from rdb$database
        union all select 'CEMSALES_IDS', 'CEMSALES', 'SALESAGENTCODE' from rdb$database
        union all select 'CEMSBRCH_IDS', 'CEMSBRCH', 'SERVICEBRANCHCODE' from rdb$database
        union all select 'CEMSTAT_IDS', 'CEMSTAT', 'STATUSCODE' from rdb$database
        union all select 'CEMSTYPE_IDS', 'CEMSTYPE', 'SITETYPECODE' from rdb$database
        union all select 'QV_CARETAKER_IDS', 'QV_CARETAKERS', 'CARETAKER_ID' from rdb$database
        union all select 'QV_CEMPLOT_LEVEL_DESCR_IDS', 'QV_CEMPLOT_LEVEL_DESCRS', 'DESCR_ID' from rdb$database
        union all select 'QV_CONTACT_ROLE_IDS', 'QV_CONTACT_ROLES', 'CONTACT_ROLE_ID' from rdb$database
        union all select 'QV_CONTACT_SERVICE_ITEM_IDS', 'QV_CONTACT_SERVICE_ITEMS', 'QV_CONTACT_SERVICE_ID' from rdb$database
        union all select 'QV_CONTACT_IDS', 'QV_CONTACTS', 'CONTACT_ID' from rdb$database
        union all select 'QV_ESRI_SHAPE_FILE_IDS', 'QV_ESRI_SHAPE_FILES', 'QV_ESRI_SHAPE_FILES_ID' from rdb$database
        union all select 'QV_MAP_CEMETERY_IDS', 'QV_MAP_CEMETERY', 'QV_MAP_CEMETERY_ID' from rdb$database
        union all select 'QV_MAP_CEMETERY_LAYER_IDS', 'QV_MAP_CEMETERY_LAYERS', 'QV_MAP_CEMETERY_LAYER_ID' from rdb$database
        union all select 'QV_MAP_LAYER_IDS', 'QV_MAP_LAYERS', 'QV_MAP_LAYER_ID' from rdb$database
        union all select 'QV_MAP_PLOT_GEOID_IDS', 'QV_MAP_PLOT_GEOIDS', 'QV_MAP_PLOT_GEOID_ID' from rdb$database
        union all select 'QV_MAPPINGFIELDS_IDS', 'QV_MAPPINGFIELDS', 'MAPPINGFIELDID' from rdb$database
        union all select 'QV_MAPPINGNAMES_IDS', 'QV_MAPPINGNAMES', 'MAPPINGNAMEID' from rdb$database
        union all select 'QV_MAP_IDS', 'QV_MAPS', 'QV_MAP_ID' from rdb$database
        union all select 'QV_NOTE_CATEGORY_IDS', 'QV_NOTE_CATEGORIES', 'QV_CATEGORY_ID' from rdb$database
        union all select 'QV_NOTE_IDS', 'QV_NOTES', 'QV_NOTE_ID' from rdb$database
        union all select 'QV_OCCUPANT_LINK_IDS', 'QV_OCCUPANT_LINKS', 'LINK_ID' from rdb$database
        union all select 'QV_PLOT_RESERVED_CONTACT_IDS', 'QV_PLOT_RESERVED_CONTACTS', 'QV_PLOT_RESERVED_ID' from rdb$database
        union all select 'QV_ROLE_IDS', 'QV_ROLES', 'ROLE_ID' from rdb$database
        union all select 'QV_SERVICE_ITEM_IDS', 'QV_SERVICE_ITEMS', 'QV_SERVICE_ITEM_ID' from rdb$database
        union all select 'SY_REQUIRED_OBJECT_NAME_IDS', 'SY_REQUIRED_OBJECT_NAMES', 'OBJECT_ID' from rdb$database
        union all select 'SY_REQUIRED_PROPERTY_IDS', 'SY_REQUIRED_PROPERTIES', 'PROPERTY_ID' from rdb$database
        union all select 'SY_RPT_MSG_DETAILS_IDS', 'SY_RPT_MSG_DETAILS', 'MESSAGE_ID' from rdb$database
        union all select 'SY_RPT_MSG_REPORTS_IDS', 'SY_RPT_MSG_REPORTS', 'REPORT_ID' from rdb$database
        union all select 'CEMOCC_OCCUPANTIDS', 'CEMOCC', 'OCCUPANT_ID' from rdb$database
        union all select 'QVGISGEO_IDS', 'QV_GIS_GEO_IDS', 'QV_GIS_GEO_ID' from rdb$database
      into :GEN, :TAB, :COL
  do
  begin
    execute statement 'select max("' || COL || '") from "' || TAB || '"' into :HIGHEST;
    execute statement 'select gen_id("' || GEN || '", 0) from rdb$database' into :CURRENT_VALUE;
    if (HIGHEST is not null and HIGHEST > CURRENT_VALUE) then
      execute statement 'set generator "' || GEN || '" to ' || HIGHEST;
  end
end^

-- Puts back the code-0 rows that readers skip (a grave, deed or occupant that
-- names no code holds 0).
create procedure CEMCF_POPULATE_NULL_ROWS
as
begin
  if (not exists (select 1 from CEMSTAT where STATUSCODE = 0)) then
    insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSDESC, STATUSNAME_UPPER, SELECTED_FOR_EXPORT_YN,
                         GIS_EXPORT_COLOR, QV_OSTREL_STATUS_CODES_ID, GRAVES_MUST_HAVE_OWNERYN,
                         GRAVES_CANNOT_HAVE_OWNERYN)
      values (0, '', '', '', 'n', 'FF0000', null, 'n', 'n');
  if (not exists (select 1 from CEMMEMCO where MEMCOMPANYCODE = 0)) then
    insert into CEMMEMCO (MEMCOMPANYCODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE,
                          CONTACTNAME, POSITION1, PHONENBR, EXTENSION, FAXNBR, COMMENTS, NAME_UPPER)
      values (0, '', '', '', '', '', '', '', '', '', '', '', '', '');
  if (not exists (select 1 from CEMMTYPE where MEMTYPECODE = 0)) then
    insert into CEMMTYPE (MEMTYPECODE, MEMTYPENAME, MEMTYPEDESC, MEMTYPENAME_UPPER) values (0, '', '', '');
  if (not exists (select 1 from CEMSTYPE where SITETYPECODE = 0)) then
    insert into CEMSTYPE (SITETYPECODE, SITETYPENAME, SITETYPEDESC, SITETYPENAME_UPPER) values (0, '', '', '');
  if (not exists (select 1 from CEMSALES where SALESAGENTCODE = 0)) then
    insert into CEMSALES (SALESAGENTCODE, SALESAGENTNAME, SALESAGENTNOTES, SALESAGENTNAME_UPPER)
      values (0, '', '', '');
  if (not exists (select 1 from CEMPCARE where PERPETUALCARECODE = 0)) then
    insert into CEMPCARE (PERPETUALCARECODE, PERPETUALCARENAME, PERPETUALCAREAFEE,
                          PERPETUALCAREDESCRIPTION, PERPETUALCARENAME_UPPER)
      values (0, '', 0, '', '');
  if (not exists (select 1 from CEMPPLAN where PURCHASEPLANCODE = 0)) then
    insert into CEMPPLAN (PURCHASEPLANCODE, PURCHASEPLANNAME, PURCHASEPLANPRICE,
                          PURCHASEPLANDESCRIPTION, PURCHASEPLANNAME_UPPER)
      values (0, '', 0, '', '');
  if (not exists (select 1 from CEMBRLTP where BURIALTYPECODE = 0)) then
    insert into CEMBRLTP (BURIALTYPECODE, BURIALTYPENAME, BURIALTYPEDESCRIPTION, BURIALTYPENAME_UPPER)
      values (0, '', '', '');
  if (not exists (select 1 from CEMCVTP where CVTYPECODE = 0)) then
    insert into CEMCVTP (CVTYPECODE, CVTYPENAME, CVTYPEDESC, CVTYPENAME_UPPER) values (0, '', '', '');
  if (not exists (select 1 from CEMETHBG where ETHNICBGCODE = 0)) then
    insert into CEMETHBG (ETHNICBGCODE, ETHNICBGNAME, ETHNICBGDESCRIPTION, ETHNICBGNAME_UPPER)
      values (0, '', '', '');
  if (not exists (select 1 from CEMSBRCH where SERVICEBRANCHCODE = 0)) then
    insert into CEMSBRCH (SERVICEBRANCHCODE, SERVICEBRANCHNAME, SERVICEBRANCHDESCRIPTION,
                          SERVICEBRANCHNAME_UPPER)
      values (0, '', '', '');
  if (not exists (select 1 from CEMFAITH where FAITHESTCODE = 0)) then
    insert into CEMFAITH (FAITHESTCODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE,
                          DATEESTABLISHED, DATEESTABLISHEDEST, FAITH, CONTACTNAME, POSITION1,
                          PHONENBR, EXTENSION, FAXNBR, COMMENTS, NAME_UPPER)
      values (0, '', '', '', '', '', '', date '0100-01-01', 'N', '', '', '', '', '', '', '', '');
  if (not exists (select 1 from CEMFNRL where FUNERALHOMECODE = 0)) then
    insert into CEMFNRL (FUNERALHOMECODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE,
                         CONTACTNAME, POSITION1, PHONENBR, EXTENSION, FAXNBR, COMMENTS, NAME_UPPER)
      values (0, '', '', '', '', '', '', '', '', '', '', '', '', '');
end^

-- Fills the display columns of the occupants from the rows they name: the
-- grave's location and certificate number and the names of the coded values.
create procedure CEM_OCC_FILL_DN
as
begin
  update CEMOCC o set
    CEMOCCLEVEL1_DN = coalesce((select first 1 p.LEVEL1 from CEMPLOT p
                                 where p.CODE = o.OCCCEMCODE and p.OCCIDNBR = o.OCCIDNBR), o.CEMOCCLEVEL1_DN),
    CEMOCCLEVEL2_DN = coalesce((select first 1 p.LEVEL2 from CEMPLOT p
                                 where p.CODE = o.OCCCEMCODE and p.OCCIDNBR = o.OCCIDNBR), o.CEMOCCLEVEL2_DN),
    CEMOCCLEVEL3_DN = coalesce((select first 1 p.LEVEL3 from CEMPLOT p
                                 where p.CODE = o.OCCCEMCODE and p.OCCIDNBR = o.OCCIDNBR), o.CEMOCCLEVEL3_DN),
    CEMOCCLEVEL4_DN = coalesce((select first 1 p.LEVEL4 from CEMPLOT p
                                 where p.CODE = o.OCCCEMCODE and p.OCCIDNBR = o.OCCIDNBR), o.CEMOCCLEVEL4_DN),
    CEMOCCLEVEL5_DN = coalesce((select first 1 p.LEVEL5 from CEMPLOT p
                                 where p.CODE = o.OCCCEMCODE and p.OCCIDNBR = o.OCCIDNBR), o.CEMOCCLEVEL5_DN),
    CEMOCCCERTIFICATENBR_DN = coalesce((select first 1 d.CERTIFICATENBR from CEMPLOT p
                                         join CEMDEED d on d.DEEDCEMCODE = p.CODE and d.DEEDNBR = p.DEEDNBR
                                        where p.CODE = o.OCCCEMCODE and p.OCCIDNBR = o.OCCIDNBR),
                                       o.CEMOCCCERTIFICATENBR_DN),
    FNRLHOMENAME_DN = coalesce((select f.NAME from CEMFNRL f where f.FUNERALHOMECODE = o.FUNERALHOMECODE), ''),
    CVTYPENAME_DN = coalesce((select c.CVTYPENAME from CEMCVTP c where c.CVTYPECODE = o.CVTYPECODE), ''),
    BURIALTYPENAME_DN = coalesce((select b.BURIALTYPENAME from CEMBRLTP b
                                   where b.BURIALTYPECODE = o.BURIALTYPECODE), '');
end^

-- Empties the records of the cemeteries before an import fills them again:
-- graves, deeds, occupants, contacts and every link between them. Code tables,
-- setup and options stay. The deletes are recorded for the web copy as usual.
create procedure CEMCF_CLEAN_DB_FOR_IMPORT
as
begin
  delete from QV_OCCUPANT_LINKS;
  delete from QV_CONTACT_SERVICE_ITEMS;
  delete from QV_CONTACT_ROLES;
  delete from QV_CONTACTS_CONTACTS;
  delete from QV_CARETAKERS;
  delete from QV_PLOT_RESERVED_CONTACTS;
  delete from QV_CONTACTS_OCCUPANTS;
  delete from QV_CONTACTS_DEEDS;
  delete from QV_CONTACTS;
  delete from CEMOCC;
  delete from CEMPLOT;
  delete from CEMDEED;
end^

-- What an import leaves to the database: display columns, code-0 rows,
-- user-defined column definitions, generators and the primary cemetery.
create procedure CEMCF_AFTER_DB_IMPORT
as
begin
  execute procedure CEM_OCC_FILL_DN;
  execute procedure CEMCF_POPULATE_NULL_ROWS;
  execute procedure CEMCF_POPULATE_UDF_DEFS;
  execute procedure CEMCF_CALIBRATE_GENERATORS;
  execute procedure CEMCF_THERE_CAN_BE_ONLY_ONE;
end^

-- A text that arrives as a quoted SQL literal ('O''Brien'), as plain text.
create procedure SY_UNQUOTE_LITERAL (LITERAL varchar(8191))
returns (PLAIN varchar(8191))
as
begin
  PLAIN = LITERAL;
  if (char_length(PLAIN) >= 2 and left(PLAIN, 1) = '''' and right(PLAIN, 1) = '''') then
    PLAIN = replace(substring(PLAIN from 2 for char_length(PLAIN) - 2), '''''', '''');
end^

-- Replaces OLD_VALUE by NEW_VALUE in the user-defined column FIELD_NAME of
-- every row of TABLE_NAME. The values arrive as quoted SQL literals. Only a
-- user-defined column (UDA, UDN or UDD and its number) that the catalogue
-- SYSFIELD names for a table of SYSTABLE, and that the table really has, is
-- accepted (names compared in upper case); anything else raises QV_BAD_NAME,
-- so the procedure cannot be turned on keys, names or settings. The values
-- are passed as parameters.
create procedure CEM_CASCADE_UDF_VALUES (TABLE_NAME varchar(31), FIELD_NAME varchar(31),
                                        OLD_VALUE varchar(8191), NEW_VALUE varchar(8191))
as
declare variable TAB varchar(31);
declare variable COL varchar(31);
declare variable OLD_PLAIN varchar(8191);
declare variable NEW_PLAIN varchar(8191);
begin
  select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME)
    from RDB$RELATION_FIELDS rf join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME
   where rf.RDB$RELATION_NAME = upper(trim(:TABLE_NAME)) and rf.RDB$FIELD_NAME = upper(trim(:FIELD_NAME))
     and coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$VIEW_BLR is null
     and trim(rf.RDB$FIELD_NAME) similar to 'UD[AND][1-9][0-9]*'
     and exists (select 1 from SYSTABLE t where upper(trim(t.TABLENAME)) = rf.RDB$RELATION_NAME)
     and exists (select 1 from SYSFIELD f
                  where upper(trim(f.TABLENAME)) = rf.RDB$RELATION_NAME
                    and upper(trim(f.FIELDNAME)) = rf.RDB$FIELD_NAME
                    and coalesce(f.SYSTEM, 'N') <> 'Y')
    into :TAB, :COL;
  if (TAB is null) then exception QV_BAD_NAME;
  execute procedure SY_UNQUOTE_LITERAL :OLD_VALUE returning_values :OLD_PLAIN;
  execute procedure SY_UNQUOTE_LITERAL :NEW_VALUE returning_values :NEW_PLAIN;
  execute statement ('update "' || TAB || '" set "' || COL || '" = ? where "' || COL || '" = ?')
    (:NEW_PLAIN, :OLD_PLAIN);
end^

-- Creates the index INDEX_NAME on the comma-separated columns of TABLE_NAME,
-- to speed up a long run over the table; names are checked first.
create procedure CEM_CREATE_TEMP_INDEX (INDEX_NAME varchar(31), TABLE_NAME varchar(31),
                                       FIELD_NAMES varchar(1000))
as
declare variable TAB varchar(31);
declare variable IDX varchar(31);
declare variable REST varchar(1000);
declare variable ONE varchar(100);
declare variable COLS varchar(2000);
declare variable POS integer;
begin
  IDX = upper(trim(INDEX_NAME));
  if (IDX = '' or IDX similar to '%[^A-Z0-9_$]%') then exception QV_BAD_NAME;
  if (exists (select 1 from RDB$INDICES where RDB$INDEX_NAME = :IDX)) then exit;
  select trim(RDB$RELATION_NAME) from RDB$RELATIONS
   where RDB$RELATION_NAME = upper(trim(:TABLE_NAME)) and coalesce(RDB$SYSTEM_FLAG, 0) = 0
     and RDB$VIEW_BLR is null
    into :TAB;
  if (TAB is null) then exception QV_BAD_NAME;
  COLS = '';
  REST = FIELD_NAMES || ',';
  while (REST <> '') do
  begin
    POS = position(',' in REST);
    ONE = upper(trim(substring(REST from 1 for POS - 1)));
    REST = substring(REST from POS + 1);
    if (ONE <> '') then
    begin
      if (not exists (select 1 from RDB$RELATION_FIELDS
                       where RDB$RELATION_NAME = :TAB and RDB$FIELD_NAME = :ONE)) then
        exception QV_BAD_NAME;
      COLS = COLS || iif(COLS = '', cast('' as varchar(2)), ', ') || '"' || ONE || '"';
    end
  end
  if (COLS = '') then exception QV_BAD_NAME;
  execute statement 'create index "' || IDX || '" on "' || TAB || '" (' || COLS || ')';
end^

-- Drops an index made by CEM_CREATE_TEMP_INDEX; any other index stays.
create procedure CEM_DROP_TEMP_INDEX (INDEX_NAME varchar(31))
as
declare variable IDX varchar(31);
begin
  select trim(RDB$INDEX_NAME) from RDB$INDICES
   where RDB$INDEX_NAME = upper(trim(:INDEX_NAME)) and coalesce(RDB$SYSTEM_FLAG, 0) = 0
     and RDB$INDEX_NAME starting with 'TEMP_'
     and not exists (select 1 from RDB$RELATION_CONSTRAINTS c where c.RDB$INDEX_NAME = RDB$INDICES.RDB$INDEX_NAME)
    into :IDX;
  if (IDX is not null) then
    execute statement 'drop index "' || IDX || '"';
end^

-- The images of other graves of the cemetery that show the same file follow
-- it when it moves between the normal and the secured folder.
create procedure QV_FIX_OTHER_GRAVES_IMAGES (CEMCODE varchar(10), NEWTITLE varchar(255),
    NEWFILENAME varchar(255), OLDFILENAME varchar(255), NEWSECUREDIMGSEARCHPATHNBR integer,
    OLDSECUREDIMGSEARCHPATHNBR integer)
as
begin
  update CEMIMAGE set IMGFILENAME = :NEWFILENAME,
                      SECUREDIMGSEARCHPATHNBR = :NEWSECUREDIMGSEARCHPATHNBR
   where IMGCEMCODE = :CEMCODE and IMGFILENAME = :OLDFILENAME
     and coalesce(SECUREDIMGSEARCHPATHNBR, 0) = coalesce(:OLDSECUREDIMGSEARCHPATHNBR, 0);
end^

-- Rights checks that raise SY_ATH_NOT_PERMITTED when the connected user lacks
-- the group, the application or the right; the "YN" forms answer 'Y' or 'N'.
create procedure SY_ATH_CHECK_RIGHTSYN (RIGHT_CODE varchar(30))
returns (HASRIGHT char(1))
as
begin
  HASRIGHT = iif(exists (select 1 from sy_ath_user_rights
                          where upper(right_code) = upper(:RIGHT_CODE)), 'Y', 'N');
end^

create procedure SY_ATH_CHECK_RIGHTS (RIGHT_CODE varchar(30))
as
declare variable HASRIGHT char(1);
begin
  execute procedure SY_ATH_CHECK_RIGHTSYN :RIGHT_CODE returning_values :HASRIGHT;
  if (HASRIGHT <> 'Y') then exception SY_ATH_NOT_PERMITTED;
end^

create procedure SY_ATH_CHECK_GROUPS (GROUP_CODE varchar(30))
as
begin
  if ((select in_group from sy_ath_check_groupsyn(:GROUP_CODE)) <> 'Y') then
    exception SY_ATH_NOT_PERMITTED;
end^

create procedure SY_ATH_CHECK_APP_GROUPS (APP_CODE varchar(30))
as
begin
  if ((select in_suite_group from sy_ath_check_app_groupsyn(:APP_CODE)) <> 'Y') then
    exception SY_ATH_NOT_PERMITTED;
end^

create procedure SY_ATH_CHECK_SYSDBA
as
begin
  if (upper(current_user) <> 'SYSDBA') then exception SY_ATH_NOT_PERMITTED;
end^

-- Runs the grants the rights definitions call for (lines built with quoted names).
create procedure SY_ATH_PRIVILEGE_GRANTS_EXEC
as
declare variable SQL_LINE varchar(400);
begin
  execute procedure SY_ATH_CHECK_RIGHTS 'sy_admin_auth';
  for select sql_line from sy_ath_privilege_grants into :SQL_LINE do
    execute statement SQL_LINE;
end^

-- The grant lines of the application users, for an administrator to review.
create procedure SY_ATH_USERS_RIGHTS_GRANTS
returns (SQL_LINE varchar(400))
as
begin
  for select sql_line from sy_ath_privilege_grants into :SQL_LINE do
    suspend;
end^

-- Removes memberships whose user or group no longer exists.
create procedure SY_GROUPUSERS_CLEANUP
as
begin
  delete from sy_ath_groups_users gu
   where not exists (select 1 from sy_ath_groups g where upper(g.group_code) = upper(gu.group_code))
      or (not exists (select 1 from sy_ath_users u where upper(u.user_code) = upper(gu.user_code))
          and upper(gu.user_code) <> 'SYSDBA');
end^

-- An amount in words as written on cheques: "One Hundred Twenty-Three and 45/100".
create procedure SY_STR_DOLLARS_TO_ENGLISH (DOLLARAMOUNT numeric(18,4))
returns (ENGLISHSTRING varchar(400))
as
declare variable WHOLE bigint;
declare variable CENTS integer;
declare variable CHUNK integer;
declare variable SCALE integer;
declare variable WORDS varchar(400);
declare variable PART varchar(200);
declare variable H integer;
declare variable T integer;
declare variable U integer;
begin
  WHOLE = trunc(abs(DOLLARAMOUNT));
  CENTS = round((abs(DOLLARAMOUNT) - WHOLE) * 100);
  if (CENTS = 100) then
  begin
    WHOLE = WHOLE + 1;
    CENTS = 0;
  end
  WORDS = '';
  SCALE = 0;
  if (WHOLE = 0) then WORDS = 'Zero';
  while (WHOLE > 0) do
  begin
    CHUNK = mod(WHOLE, 1000);
    WHOLE = WHOLE / 1000;
    if (CHUNK > 0) then
    begin
      H = CHUNK / 100;
      T = mod(CHUNK, 100);
      U = mod(CHUNK, 10);
      PART = '';
      if (H > 0) then
        PART = decode(H, 1, 'One', 2, 'Two', 3, 'Three', 4, 'Four', 5, 'Five', 6, 'Six', 7, 'Seven',
                      8, 'Eight', 9, 'Nine') || ' Hundred';
      if (T > 0 and T < 20) then
        PART = trim(PART || ' ' || decode(T, 1, 'One', 2, 'Two', 3, 'Three', 4, 'Four', 5, 'Five',
                      6, 'Six', 7, 'Seven', 8, 'Eight', 9, 'Nine', 10, 'Ten', 11, 'Eleven',
                      12, 'Twelve', 13, 'Thirteen', 14, 'Fourteen', 15, 'Fifteen', 16, 'Sixteen',
                      17, 'Seventeen', 18, 'Eighteen', 19, 'Nineteen'));
      if (T >= 20) then
        PART = trim(PART || ' ' || decode(T / 10, 2, 'Twenty', 3, 'Thirty', 4, 'Forty', 5, 'Fifty',
                      6, 'Sixty', 7, 'Seventy', 8, 'Eighty', 9, 'Ninety') ||
                    iif(U > 0, '-' || decode(U, 1, 'One', 2, 'Two', 3, 'Three', 4, 'Four', 5, 'Five',
                        6, 'Six', 7, 'Seven', 8, 'Eight', 9, 'Nine'), ''));
      PART = PART || decode(SCALE, 0, '', 1, ' Thousand', 2, ' Million', 3, ' Billion', 4, ' Trillion',
                            ' Quadrillion');
      WORDS = trim(PART || ' ' || WORDS);
    end
    SCALE = SCALE + 1;
  end
  ENGLISHSTRING = iif(DOLLARAMOUNT < 0, cast('Minus ' as varchar(6)), '') || WORDS || ' and ' ||
                  lpad(CENTS, 2, '0') || '/100';
end^

-- Census of the graves: per cemetery, one row per grave status and one per
-- site type (STATSTYPE 'STATUS' or 'SITE'), each with the number of graves
-- of the selection that have it; NBRLOCATIONS and NBROCCUPANTS count all the
-- cemetery's graves and occupants. WHERESQL and JOINSSQL are the report's
-- selection criteria over CEMPLOT, written by the report dialog: running
-- them is what the census is for, with the rights of the connected user.
create procedure QV_RPT_CENSUS_EXEC (WHERESQL varchar(8000), JOINSSQL varchar(8000))
returns (CEMETERYCODE varchar(10), CEMETERYNAME varchar(60), NBRLOCATIONS integer,
         NBROCCUPANTS integer, STATSTYPE varchar(10), STATSORDER integer, DESCRIPTION varchar(100),
         NBROFLOCATIONS integer)
as
declare variable SELECTION varchar(16000);
begin
  SELECTION = ' from CEMPLOT ' || coalesce(JOINSSQL, '') ||
              iif(trim(coalesce(WHERESQL, '')) = '', '', ' where ' || WHERESQL);
  for select c.CODE, c.NAME,
             (select count(*) from CEMPLOT p where p.CODE = c.CODE),
             (select count(*) from CEMOCC o where o.OCCCEMCODE = c.CODE)
        from CEMCF c order by c.CODE
      into :CEMETERYCODE, :CEMETERYNAME, :NBRLOCATIONS, :NBROCCUPANTS
  do
  begin
    STATSTYPE = 'STATUS';
    for execute statement ('select s.STATUSCODE, s.STATUSNAME, (select count(*)' || SELECTION ||
                           iif(trim(coalesce(WHERESQL, '')) = '', ' where ', ' and ') ||
                           'CEMPLOT.CODE = ? and CEMPLOT.STATUSCODE = s.STATUSCODE) from CEMSTAT s ' ||
                           'where s.STATUSCODE > 0 order by s.STATUSCODE') (:CEMETERYCODE)
        into :STATSORDER, :DESCRIPTION, :NBROFLOCATIONS
    do
      suspend;
    STATSTYPE = 'SITE';
    for execute statement ('select t.SITETYPECODE, t.SITETYPENAME, (select count(*)' || SELECTION ||
                           iif(trim(coalesce(WHERESQL, '')) = '', ' where ', ' and ') ||
                           'CEMPLOT.CODE = ? and CEMPLOT.SITETYPECODE = t.SITETYPECODE) from CEMSTYPE t ' ||
                           'where t.SITETYPECODE > 0 order by t.SITETYPECODE') (:CEMETERYCODE)
        into :STATSORDER, :DESCRIPTION, :NBROFLOCATIONS
    do
      suspend;
  end
end^

SET TERM ; ^
commit;
