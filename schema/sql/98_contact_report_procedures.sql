-- The procedures of the contact reports: the address book with its detail
-- rows, the service items sold to contacts and the service invoice.

SET TERM ^ ;

-- The contacts a report selects. WHERESQL and JOINSQL are the selection the
-- report's search criteria wrote over QV_CONTACTS under the name qv_contacts
-- (join text first, then the condition, which may be empty): running them is
-- what the report is for, with the rights of the connected user.
-- COUNTONLYYN 'Y' or 'y' answers one row with NBROFRECORDS only; otherwise
-- one row per contact, each once. PRINTDETAIL_IN and PRINTSUMMARY_IN come
-- back on every row for the template; the summary counts are worked out only
-- when the summary is printed ('Y' or 'y'), else they are NULL.
create procedure QV_RPT_QVCONTACTS_EXEC (COUNTONLYYN varchar(1), WHERESQL varchar(8000),
                                        JOINSQL varchar(8000), PRINTDETAIL_IN varchar(1),
                                        PRINTSUMMARY_IN varchar(1))
returns (NBROFRECORDS integer, CONTACTID integer, LAST_NAME varchar(60), FIRST_NAME varchar(60),
         SUFFIX varchar(10), TITLE varchar(20), SORTNAME varchar(200), LAST_NAME_UPPER varchar(60),
         FIRST_NAME_UPPER varchar(60), SUFFIX_UPPER varchar(10), ADDRESS1 varchar(36),
         ADDRESS2 varchar(36), CITY varchar(36), STATE varchar(6), ZIPCODE varchar(10),
         PHONE varchar(13), EXTENSION varchar(5), MOBILE_PHONE varchar(13), FAX varchar(13),
         EMAIL varchar(72), IS_RESIDENT varchar(1), DECEASED varchar(1), BIRTH_DATE date,
         FORMERNAME varchar(60), ROLES_DESCR varchar(4000), CERTIFICATENBRS varchar(4000),
         UDA1 varchar(60), UDA2 varchar(60), UDA3 varchar(60), UDA4 varchar(60),
         UDN1 varchar(20), UDN2 varchar(20), UDN3 varchar(20), UDN4 varchar(20),
         UDD1 date, UDD2 date, UDD3 date, UDD4 date, PRINTDETAIL varchar(1),
         PRINTSUMMARY varchar(1), NBROFDEEDS integer, NBROFOWNEDDEEDS integer,
         NBROFCARETAKERS integer, NBROFSERVICEITEMS integer)
as
declare variable SELECTION varchar(16400);
begin
  SELECTION = 'select distinct qv_contacts.CONTACT_ID from QV_CONTACTS qv_contacts ' ||
              coalesce(JOINSQL, '') ||
              iif(trim(coalesce(WHERESQL, '')) = '', '', ' where ' || WHERESQL);
  if (upper(COUNTONLYYN) = 'Y') then
  begin
    execute statement 'select count(*) from (' || SELECTION || ')' into :NBROFRECORDS;
    suspend;
    exit;
  end
  PRINTDETAIL = upper(coalesce(PRINTDETAIL_IN, 'Y'));
  PRINTSUMMARY = upper(coalesce(PRINTSUMMARY_IN, 'N'));
  for execute statement SELECTION into :CONTACTID
  do
  begin
    select LAST_NAME, FIRST_NAME, SUFFIX, TITLE,
           trim(coalesce(LAST_NAME, '')) || iif(trim(coalesce(FIRST_NAME, '')) = '', '', ', ' || trim(FIRST_NAME)),
           LAST_NAME_UPPER, FIRST_NAME_UPPER, SUFFIX_UPPER, ADDRESS1, ADDRESS2, CITY, STATE,
           ZIPCODE, PHONE, EXTENSION, MOBILE_PHONE, FAX, EMAIL, IS_RESIDENT, DECEASED, BIRTH_DATE,
           FORMERNAME, ROLES_DESCR, CERTIFICATENBRS_DN, UDA1, UDA2, UDA3, UDA4, UDN1, UDN2, UDN3,
           UDN4, UDD1, UDD2, UDD3, UDD4
      from QV_CONTACTS where CONTACT_ID = :CONTACTID
      into :LAST_NAME, :FIRST_NAME, :SUFFIX, :TITLE, :SORTNAME, :LAST_NAME_UPPER, :FIRST_NAME_UPPER,
           :SUFFIX_UPPER, :ADDRESS1, :ADDRESS2, :CITY, :STATE, :ZIPCODE, :PHONE, :EXTENSION,
           :MOBILE_PHONE, :FAX, :EMAIL, :IS_RESIDENT, :DECEASED, :BIRTH_DATE, :FORMERNAME,
           :ROLES_DESCR, :CERTIFICATENBRS, :UDA1, :UDA2, :UDA3, :UDA4, :UDN1, :UDN2, :UDN3, :UDN4,
           :UDD1, :UDD2, :UDD3, :UDD4;
    if (PRINTSUMMARY = 'Y') then
    begin
      select count(*), count(iif(upper(ISOWNER) = 'Y', 1, null))
        from QV_CONTACTS_DEEDS where CONTACT_ID = :CONTACTID
        into :NBROFDEEDS, :NBROFOWNEDDEEDS;
      select count(*) from QV_CARETAKERS where CONTACT_ID = :CONTACTID into :NBROFCARETAKERS;
      select count(*) from QV_CONTACT_SERVICE_ITEMS where CONTACT_ID = :CONTACTID
        into :NBROFSERVICEITEMS;
    end
    suspend;
  end
end^

-- The graves whose deeds the contact owns, by cemetery and location.
create procedure QV_RPT_QVCONTACTS_OWNERS_EXEC (OWNER_CONTACT_ID integer)
returns (DEEDCEMCODE varchar(10), DEEDNBR varchar(16), CERTIFICATENBR varchar(16),
         DATEOFDEED date, ORIGINALPURCHASEDATE date, CODE varchar(10), CEMETERYNAME varchar(60),
         LEVEL1 varchar(12), LEVEL2 varchar(13), LEVEL3 varchar(13), LEVEL4 varchar(13),
         LEVEL5 varchar(13), OCCIDNBR integer, STATUSNAME varchar(60), OCCNAMES varchar(4000))
as
begin
  for select d.DEEDCEMCODE, d.DEEDNBR, d.CERTIFICATENBR, d.DATEOFDEED, d.ORIGINALPURCHASEDATE,
             p.CODE, cf.NAME, p.LEVEL1, p.LEVEL2, p.LEVEL3, p.LEVEL4, p.LEVEL5, p.OCCIDNBR,
             s.STATUSNAME, p.OCCNAMES_DN
        from QV_CONTACTS_DEEDS cd
        join CEMDEED d on d.DEEDCEMCODE = cd.DEEDCEMCODE and d.DEEDNBR = cd.DEEDNBR
        left join CEMPLOT p on p.CODE = d.DEEDCEMCODE and p.DEEDNBR = d.DEEDNBR
        left join CEMCF cf on cf.CODE = d.DEEDCEMCODE
        left join CEMSTAT s on s.STATUSCODE = p.STATUSCODE
       where cd.CONTACT_ID = :OWNER_CONTACT_ID and upper(cd.ISOWNER) = 'Y'
       order by d.DEEDCEMCODE, p.LEVEL1, p.LEVEL2, p.LEVEL3, p.LEVEL4, p.LEVEL5
      into :DEEDCEMCODE, :DEEDNBR, :CERTIFICATENBR, :DATEOFDEED, :ORIGINALPURCHASEDATE, :CODE,
           :CEMETERYNAME, :LEVEL1, :LEVEL2, :LEVEL3, :LEVEL4, :LEVEL5, :OCCIDNBR, :STATUSNAME,
           :OCCNAMES
  do
    suspend;
end^

-- The informants of a contact: the contacts linked under it as informants.
create procedure QV_RPT_QVCONTACTS_INFS_EXEC (FOR_CONTACT_ID integer)
returns (CONTACT_ID integer, SORTNAME varchar(200), LAST_NAME varchar(60),
         FIRST_NAME varchar(60), ADDRESS1 varchar(36), CITY varchar(36), STATE varchar(6),
         ZIPCODE varchar(10), PHONE varchar(13), RELATIONSHIP_CODE varchar(36),
         ISPRIMARYINFORMANT varchar(1))
as
begin
  for select c.CONTACT_ID,
             trim(coalesce(c.LAST_NAME, '')) || iif(trim(coalesce(c.FIRST_NAME, '')) = '', '', ', ' || trim(c.FIRST_NAME)),
             c.LAST_NAME, c.FIRST_NAME, c.ADDRESS1, c.CITY, c.STATE, c.ZIPCODE, c.PHONE,
             cc.RELATIONSHIP_CODE, cc.ISPRIMARYINFORMANT
        from QV_CONTACTS_CONTACTS cc
        join QV_CONTACTS c on c.CONTACT_ID = cc.CHILD_CONTACT_ID
       where cc.PARENT_CONTACT_ID = :FOR_CONTACT_ID and upper(cc.ISINFORMANT) = 'Y'
       order by c.LAST_NAME_UPPER, c.FIRST_NAME_UPPER, c.CONTACT_ID
      into :CONTACT_ID, :SORTNAME, :LAST_NAME, :FIRST_NAME, :ADDRESS1, :CITY, :STATE, :ZIPCODE,
           :PHONE, :RELATIONSHIP_CODE, :ISPRIMARYINFORMANT
  do
    suspend;
end^

-- The contacts for whom a contact is an informant.
create procedure QV_RPT_QVCONTACTS_INFSFOR_EXEC (INFORMANT_CONTACT_ID integer)
returns (CONTACT_ID integer, SORTNAME varchar(200), LAST_NAME varchar(60),
         FIRST_NAME varchar(60), ADDRESS1 varchar(36), CITY varchar(36), STATE varchar(6),
         ZIPCODE varchar(10), PHONE varchar(13), RELATIONSHIP_CODE varchar(36),
         ISPRIMARYINFORMANT varchar(1))
as
begin
  for select c.CONTACT_ID,
             trim(coalesce(c.LAST_NAME, '')) || iif(trim(coalesce(c.FIRST_NAME, '')) = '', '', ', ' || trim(c.FIRST_NAME)),
             c.LAST_NAME, c.FIRST_NAME, c.ADDRESS1, c.CITY, c.STATE, c.ZIPCODE, c.PHONE,
             cc.RELATIONSHIP_CODE, cc.ISPRIMARYINFORMANT
        from QV_CONTACTS_CONTACTS cc
        join QV_CONTACTS c on c.CONTACT_ID = cc.PARENT_CONTACT_ID
       where cc.CHILD_CONTACT_ID = :INFORMANT_CONTACT_ID and upper(cc.ISINFORMANT) = 'Y'
       order by c.LAST_NAME_UPPER, c.FIRST_NAME_UPPER, c.CONTACT_ID
      into :CONTACT_ID, :SORTNAME, :LAST_NAME, :FIRST_NAME, :ADDRESS1, :CITY, :STATE, :ZIPCODE,
           :PHONE, :RELATIONSHIP_CODE, :ISPRIMARYINFORMANT
  do
    suspend;
end^

-- The occupants a contact looks after, with the grave they lie in.
create procedure QV_RPT_CNT_CARETAKERS_EXEC (CARETAKER_CONTACT_ID integer)
returns (CARETAKER_ID integer, OCCCEMCODE varchar(10), OCCIDNBR integer, OCCLEVEL integer,
         SORTNAME varchar(200), OCCDOD date, LEVEL1 varchar(12), LEVEL2 varchar(13),
         LEVEL3 varchar(13), LEVEL4 varchar(13), LEVEL5 varchar(13),
         RELATIONSHIPTOOCCUPANT varchar(36), ROLE_NAME varchar(60))
as
begin
  for select t.CARETAKER_ID, o.OCCCEMCODE, o.OCCIDNBR, o.OCCLEVEL,
             trim(coalesce(o.OCCLNAME, '')) || iif(trim(coalesce(o.OCCFNAME, '')) = '', '', ', ' || trim(o.OCCFNAME)),
             o.OCCDOD, coalesce(p.LEVEL1, o.CEMOCCLEVEL1_DN), coalesce(p.LEVEL2, o.CEMOCCLEVEL2_DN),
             coalesce(p.LEVEL3, o.CEMOCCLEVEL3_DN), coalesce(p.LEVEL4, o.CEMOCCLEVEL4_DN),
             coalesce(p.LEVEL5, o.CEMOCCLEVEL5_DN), t.RELATIONSHIPTOOCCUPANT, r.ROLE_NAME
        from QV_CARETAKERS t
        join CEMOCC o on o.OCCCEMCODE = t.OCCCEMCODE and o.OCCIDNBR = t.OCCIDNBR and o.OCCLEVEL = t.OCCLEVEL
        left join CEMPLOT p on p.CODE = o.OCCCEMCODE and p.OCCIDNBR = o.OCCIDNBR
        left join QV_ROLES r on r.ROLE_ID = t.ROLE_ID
       where t.CONTACT_ID = :CARETAKER_CONTACT_ID
       order by o.OCCLNAME_UPPER, o.OCCFNAME_UPPER, t.CARETAKER_ID
      into :CARETAKER_ID, :OCCCEMCODE, :OCCIDNBR, :OCCLEVEL, :SORTNAME, :OCCDOD, :LEVEL1, :LEVEL2,
           :LEVEL3, :LEVEL4, :LEVEL5, :RELATIONSHIPTOOCCUPANT, :ROLE_NAME
  do
    suspend;
end^

-- The service items sold to a contact, with the grave they are for (CODE and
-- OCCIDNBR are NULL when no grave is at the item's location). ONLY_SERVICE_ID
-- NULL lists them all; a number lists that one item.
create procedure QV_RPT_CONTACT_SERVICE_ITEMS (ITEMS_CONTACT_ID integer, ONLY_SERVICE_ID integer)
returns (QV_CONTACT_SERVICE_ID integer, QV_SERVICE_ITEM_ID integer, CONTACT_ID integer,
         SERVICE_NAME varchar(60), SERVICE_NAME_UPPER varchar(60), LEVEL1 varchar(12),
         LEVEL2 varchar(13), LEVEL3 varchar(13), LEVEL4 varchar(13), LEVEL5 varchar(13),
         CODE varchar(10), OCCIDNBR integer, COMMENT varchar(60), AMOUNT numeric(18,4),
         ACTIVE_YN varchar(1), PAID_YN varchar(1), UDA1 varchar(60), UDA2 varchar(60),
         UDA3 varchar(60), UDA4 varchar(60), UDN1 varchar(20), UDN2 varchar(20), UDN3 varchar(20),
         UDN4 varchar(20), UDD1 date, UDD2 date, UDD3 date, UDD4 date)
as
begin
  for select s.QV_CONTACT_SERVICE_ID, s.QV_SERVICE_ITEM_ID, s.CONTACT_ID, i.SERVICE_NAME,
             i.SERVICE_NAME_UPPER, s.LEVEL1, s.LEVEL2, s.LEVEL3, s.LEVEL4, s.LEVEL5, p.CODE,
             p.OCCIDNBR, s.COMMENT, s.AMOUNT, s.ACTIVE_YN, s.PAID_YN, s.UDA1, s.UDA2, s.UDA3,
             s.UDA4, s.UDN1, s.UDN2, s.UDN3, s.UDN4, s.UDD1, s.UDD2, s.UDD3, s.UDD4
        from QV_CONTACT_SERVICE_ITEMS s
        left join QV_SERVICE_ITEMS i on i.QV_SERVICE_ITEM_ID = s.QV_SERVICE_ITEM_ID
        left join CEMPLOT p on p.LEVEL1 = s.LEVEL1 and p.LEVEL2 = s.LEVEL2 and p.LEVEL3 = s.LEVEL3
                           and p.LEVEL4 = s.LEVEL4 and p.LEVEL5 = s.LEVEL5
       where s.CONTACT_ID = :ITEMS_CONTACT_ID
         and (:ONLY_SERVICE_ID is null or s.QV_CONTACT_SERVICE_ID = :ONLY_SERVICE_ID)
       order by i.SERVICE_NAME_UPPER, s.QV_CONTACT_SERVICE_ID
      into :QV_CONTACT_SERVICE_ID, :QV_SERVICE_ITEM_ID, :CONTACT_ID, :SERVICE_NAME,
           :SERVICE_NAME_UPPER, :LEVEL1, :LEVEL2, :LEVEL3, :LEVEL4, :LEVEL5, :CODE, :OCCIDNBR,
           :COMMENT, :AMOUNT, :ACTIVE_YN, :PAID_YN, :UDA1, :UDA2, :UDA3, :UDA4, :UDN1, :UDN2,
           :UDN3, :UDN4, :UDD1, :UDD2, :UDD3, :UDD4
  do
    suspend;
end^

-- The service items sold to the contacts a report selects, one row per item
-- with the contact's name and address. WHERESQL is a condition over
-- QV_CONTACTS and SERVICEITEMSQL one over QV_CONTACT_SERVICE_ITEMS, both with
-- unqualified columns as the search criteria write them (contact columns
-- may also be qualified with qv_list_qv_contacts); either may be empty.
-- COUNTONLYYN 'Y' or 'y' answers NBROFRECORDS only.
create procedure QV_RPT_QVCONTACT_SITEMS_EXEC (COUNTONLYYN varchar(1), WHERESQL varchar(8000),
                                              SERVICEITEMSQL varchar(8000))
returns (NBROFRECORDS integer, CONTACTID integer, LAST_NAME varchar(60), FIRST_NAME varchar(60),
         SUFFIX varchar(10), SORTNAME varchar(200), LAST_NAME_UPPER varchar(60),
         FIRST_NAME_UPPER varchar(60), SUFFIX_UPPER varchar(10), ADDRESS1 varchar(36),
         ADDRESS2 varchar(36), CITY varchar(36), STATE varchar(6), ZIPCODE varchar(10),
         PHONE varchar(13), QV_CONTACT_SERVICE_ID integer, QV_SERVICE_ITEM_ID integer,
         SERVICE_NAME varchar(60), SERVICE_NAME_UPPER varchar(60), LEVEL1 varchar(12),
         LEVEL2 varchar(13), LEVEL3 varchar(13), LEVEL4 varchar(13), LEVEL5 varchar(13),
         CODE varchar(10), OCCIDNBR integer, COMMENT varchar(60), AMOUNT numeric(18,4),
         ACTIVE_YN varchar(1), PAID_YN varchar(1))
as
declare variable SELECTION varchar(16400);
begin
  -- Each condition runs on its own table, so their unqualified columns
  -- (CONTACT_ID is in both) cannot clash. The contacts carry the name the
  -- search criteria give a source without alias (the notes condition
  -- qualifies its columns with it).
  SELECTION = 'select c.CONTACT_ID, s.QV_CONTACT_SERVICE_ID from (select CONTACT_ID from QV_CONTACTS qv_list_qv_contacts' ||
              iif(trim(coalesce(WHERESQL, '')) = '', '', ' where ' || WHERESQL) || ') c ' ||
              'join (select QV_CONTACT_SERVICE_ID, CONTACT_ID from QV_CONTACT_SERVICE_ITEMS' ||
              iif(trim(coalesce(SERVICEITEMSQL, '')) = '', '', ' where ' || SERVICEITEMSQL) ||
              ') s on s.CONTACT_ID = c.CONTACT_ID';
  if (upper(COUNTONLYYN) = 'Y') then
  begin
    execute statement 'select count(*) from (' || SELECTION || ')' into :NBROFRECORDS;
    suspend;
    exit;
  end
  for execute statement SELECTION into :CONTACTID, :QV_CONTACT_SERVICE_ID
  do
  begin
    select LAST_NAME, FIRST_NAME, SUFFIX,
           trim(coalesce(LAST_NAME, '')) || iif(trim(coalesce(FIRST_NAME, '')) = '', '', ', ' || trim(FIRST_NAME)),
           LAST_NAME_UPPER, FIRST_NAME_UPPER, SUFFIX_UPPER, ADDRESS1, ADDRESS2, CITY, STATE,
           ZIPCODE, PHONE
      from QV_CONTACTS where CONTACT_ID = :CONTACTID
      into :LAST_NAME, :FIRST_NAME, :SUFFIX, :SORTNAME, :LAST_NAME_UPPER, :FIRST_NAME_UPPER,
           :SUFFIX_UPPER, :ADDRESS1, :ADDRESS2, :CITY, :STATE, :ZIPCODE, :PHONE;
    select QV_SERVICE_ITEM_ID, SERVICE_NAME, SERVICE_NAME_UPPER, LEVEL1, LEVEL2, LEVEL3, LEVEL4,
           LEVEL5, CODE, OCCIDNBR, COMMENT, AMOUNT, ACTIVE_YN, PAID_YN
      from QV_RPT_CONTACT_SERVICE_ITEMS(:CONTACTID, :QV_CONTACT_SERVICE_ID)
      into :QV_SERVICE_ITEM_ID, :SERVICE_NAME, :SERVICE_NAME_UPPER, :LEVEL1, :LEVEL2, :LEVEL3,
           :LEVEL4, :LEVEL5, :CODE, :OCCIDNBR, :COMMENT, :AMOUNT, :ACTIVE_YN, :PAID_YN;
    suspend;
  end
end^

-- The service invoice: the service items sold to the contacts a report
-- selects, one row per item with the name and address to bill. WHERESQL is a
-- condition over the contact (columns qualified with qv_contacts, as the
-- contacts report's criteria write them) and the sold item (its columns
-- unqualified: LEVEL1, QV_SERVICE_ITEM_ID, PAID_YN, ACTIVE_YN ...); empty
-- lists every sold item. COUNTONLYYN 'Y' or 'y' answers NBROFRECORDS only.
create procedure QV_RPT_SERVICE_INVOICE_EXEC (COUNTONLYYN varchar(1), WHERESQL varchar(8000))
returns (NBROFRECORDS integer, QV_CONTACT_SERVICE_ID integer, CONTACTID integer,
         SORTNAME varchar(200), SORTNAME_UPPER varchar(200), MAILNAME varchar(200),
         ADDRESS1 varchar(36), ADDRESS2 varchar(36), CITY varchar(36), STATE varchar(6),
         ZIPCODE varchar(10), SERVICE_NAME varchar(60), SERVICE_NAME_UPPER varchar(60),
         SERVICE_DESCRIPTION blob sub_type text, COMMENT varchar(60), AMOUNT numeric(18,4),
         ACTIVE_YN varchar(1), PAID_YN varchar(1), LEVEL1 varchar(12), LEVEL2 varchar(13),
         LEVEL3 varchar(13), LEVEL4 varchar(13), LEVEL5 varchar(13), CODE varchar(10),
         OCCIDNBR integer)
as
declare variable SELECTION varchar(16400);
begin
  SELECTION = 'select QV_CONTACT_SERVICE_ID from QV_CONTACTS qv_contacts ' ||
              'join QV_CONTACT_SERVICE_ITEMS on QV_CONTACT_SERVICE_ITEMS.CONTACT_ID = qv_contacts.CONTACT_ID' ||
              iif(trim(coalesce(WHERESQL, '')) = '', '', ' where ' || WHERESQL);
  if (upper(COUNTONLYYN) = 'Y') then
  begin
    execute statement 'select count(*) from (' || SELECTION || ')' into :NBROFRECORDS;
    suspend;
    exit;
  end
  for execute statement SELECTION into :QV_CONTACT_SERVICE_ID
  do
  begin
    select c.CONTACT_ID,
           trim(coalesce(c.LAST_NAME, '')) || iif(trim(coalesce(c.FIRST_NAME, '')) = '', '', ', ' || trim(c.FIRST_NAME)),
           trim(trim(coalesce(c.FIRST_NAME, '')) || ' ' || trim(coalesce(c.LAST_NAME, ''))),
           c.ADDRESS1, c.ADDRESS2, c.CITY, c.STATE, c.ZIPCODE, i.SERVICE_NAME, i.SERVICE_NAME_UPPER,
           i.SERVICE_DESCRIPTION, s.COMMENT, s.AMOUNT, s.ACTIVE_YN, s.PAID_YN, s.LEVEL1, s.LEVEL2,
           s.LEVEL3, s.LEVEL4, s.LEVEL5
      from QV_CONTACT_SERVICE_ITEMS s
      join QV_CONTACTS c on c.CONTACT_ID = s.CONTACT_ID
      left join QV_SERVICE_ITEMS i on i.QV_SERVICE_ITEM_ID = s.QV_SERVICE_ITEM_ID
     where s.QV_CONTACT_SERVICE_ID = :QV_CONTACT_SERVICE_ID
      into :CONTACTID, :SORTNAME, :MAILNAME, :ADDRESS1, :ADDRESS2, :CITY, :STATE, :ZIPCODE,
           :SERVICE_NAME, :SERVICE_NAME_UPPER, :SERVICE_DESCRIPTION, :COMMENT, :AMOUNT, :ACTIVE_YN,
           :PAID_YN, :LEVEL1, :LEVEL2, :LEVEL3, :LEVEL4, :LEVEL5;
    SORTNAME_UPPER = upper(SORTNAME);
    CODE = null;
    OCCIDNBR = null;
    select first 1 CODE, OCCIDNBR from CEMPLOT
     where LEVEL1 = :LEVEL1 and LEVEL2 = :LEVEL2 and LEVEL3 = :LEVEL3 and LEVEL4 = :LEVEL4
       and LEVEL5 = :LEVEL5
      into :CODE, :OCCIDNBR;
    suspend;
  end
end^

-- The occupant names of the grave a service item is for, as one row that a
-- report can select (the grave procedure it reads is executable only).
create procedure QV_RPT_CONTACT_SPLAN_OCCUPANTS (CODE varchar(10), OCCIDNBR integer)
returns (OCC_NAMES varchar(2000), OCC_NAMES_WITH_CRLF varchar(2000), FIRST_OCCNAME varchar(200),
         LAST_OCCNAME varchar(200), OCC_NAMES_SMALL varchar(255))
as
begin
  execute procedure CEMPLOT_OCCUPANTS :CODE, :OCCIDNBR
    returning_values :OCC_NAMES, :OCC_NAMES_WITH_CRLF, :FIRST_OCCNAME, :LAST_OCCNAME,
                     :OCC_NAMES_SMALL;
  suspend;
end^

SET TERM ; ^

commit;
