-- The contact views. Certificate numbers, role names and alert counts are
-- taken from their own tables (the contact's deeds, roles and alert notes);
-- columns ending in _UPPER are upper-case copies for case-insensitive search.

-- The contact list: one row per contact. CERTIFICATENBRS and ROLES_DESCR join
-- the contact's deed certificate numbers and role names with ", ".
create view QV_LIST_QV_CONTACTS (
  CONTACT_ID, LAST_NAME, FIRST_NAME, SUFFIX, ADDRESS1, ADDRESS2, CITY, STATE, ZIPCODE, PHONE,
  EXTENSION, FAX, MOBILE_PHONE, BIRTH_DATE, BIRTH_DATE_EST, SSN, CERTIFICATENBRS,
  CERTIFICATENBRS_UPPER, LAST_NAME_UPPER, FIRST_NAME_UPPER, SUFFIX_UPPER, ADDRESS1_UPPER,
  ADDRESS2_UPPER, EMAIL, IS_RESIDENT, DECEASED, UDA1, UDA2, UDA3, UDA4, UDN1, UDN2, UDN3, UDN4,
  UDD1, UDD2, UDD3, UDD4, FORMERNAME, FORMERNAME_UPPER, TITLE, TITLE_UPPER, ROLES_DESCR,
  EMAIL_UPPER, CITY_UPPER, STATE_UPPER, ZIPCODE_UPPER, CITYSTZIP_UPPER, ALERT_COUNT
) as
select
  x.CONTACT_ID, x.LAST_NAME, x.FIRST_NAME, x.SUFFIX, x.ADDRESS1, x.ADDRESS2, x.CITY, x.STATE,
  x.ZIPCODE, x.PHONE, x.EXTENSION, x.FAX, x.MOBILE_PHONE, x.BIRTH_DATE, x.BIRTH_DATE_EST, x.SSN,
  x.CERTIFICATES, cast(upper(x.CERTIFICATES) as varchar(4000)),
  cast(upper(x.LAST_NAME) as QV_ALL_NAMES), cast(upper(x.FIRST_NAME) as QV_ALL_NAMES),
  cast(upper(x.SUFFIX) as QV_ALL_SUFFIX), cast(upper(x.ADDRESS1) as VX4_ALPHA36),
  cast(upper(x.ADDRESS2) as VX4_ALPHA36), x.EMAIL, x.IS_RESIDENT, x.DECEASED,
  x.UDA1, x.UDA2, x.UDA3, x.UDA4, x.UDN1, x.UDN2, x.UDN3, x.UDN4, x.UDD1, x.UDD2, x.UDD3, x.UDD4,
  x.FORMERNAME, cast(upper(x.FORMERNAME) as QV_ALL_NAMES), x.TITLE,
  cast(upper(x.TITLE) as QV_ALL_TITLE), x.ROLE_NAMES, cast(upper(x.EMAIL) as VX4_ALPHA72),
  cast(upper(x.CITY) as SY_ALL_CITY), cast(upper(x.STATE) as VX4_ALPHA06),
  cast(upper(x.ZIPCODE) as VX4_ALPHA10),
  cast(upper(trim(coalesce(x.CITY, '')
                  || iif(coalesce(x.STATE, '') = '', '', ', ' || x.STATE)
                  || iif(coalesce(x.ZIPCODE, '') = '', '', ' ' || x.ZIPCODE))) as varchar(60)),
  (select count(*) from QV_NOTES n where n.CONTACT_ID = x.CONTACT_ID and n.ALERT_YN = 'y')
  from (
    select c.*,
      cast(substring((select list(d.CERTIFICATENBR, ', ')
                        from QV_CONTACTS_DEEDS cd
                        join CEMDEED d on d.DEEDCEMCODE = cd.DEEDCEMCODE and d.DEEDNBR = cd.DEEDNBR
                       where cd.CONTACT_ID = c.CONTACT_ID and d.CERTIFICATENBR > '') from 1 for 4000)
           as varchar(4000)) as CERTIFICATES,
      cast(substring((select list(r.ROLE_NAME, ', ')
                        from QV_CONTACT_ROLES cr
                        join QV_ROLES r on r.ROLE_ID = cr.ROLE_ID
                       where cr.CONTACT_ID = c.CONTACT_ID) from 1 for 4000)
           as varchar(4000)) as ROLE_NAMES
      from QV_CONTACTS c
  ) x;

-- The deeds linked to a contact, with the grave of each deed (one row per grave
-- of the deed; a deed without a grave gives one row with empty grave columns).
create view QV_LIST_QV_CONTACT_PLOTS (
  CONTACT_ID, DEEDCEMCODE, DEEDNBR, CERTIFICATENBR_DN, CERTIFICATENBR_UPPER_DN, LEVEL1, LEVEL2,
  LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, STATUSCODE, STATUSNAME_DN
) as
select
  cd.CONTACT_ID, cd.DEEDCEMCODE, cd.DEEDNBR, cast(d.CERTIFICATENBR as VX4_ALPHA16),
  cast(upper(d.CERTIFICATENBR) as VX4_ALPHA16), p.LEVEL1, p.LEVEL2, p.LEVEL3, p.LEVEL4,
  p.LEVEL5, p.OCCIDNBR, p.STATUSCODE, cast(s.STATUSNAME as QV_ALL_DESCRIPTION)
  from QV_CONTACTS_DEEDS cd
  left join CEMDEED d on d.DEEDCEMCODE = cd.DEEDCEMCODE and d.DEEDNBR = cd.DEEDNBR
  left join CEMPLOT p on p.CODE = cd.DEEDCEMCODE and p.DEEDNBR = cd.DEEDNBR
  left join CEMSTAT s on s.STATUSCODE = p.STATUSCODE;

-- The graves and occupants a contact is caretaker of: the grave's location, the
-- occupant, the contact, the relationship and the contact's role.
create view QV_CONTACT_CARETAKERS (
  LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLEVELDESCRIPTION,
  OCCLNAME, OCCFNAME, SUFFIX, OCCTITLE, CONTACT_ID, RELATIONSHIPTOOCCUPANT, ROLE_ID, ROLE_NAME
) as
select
  p.LEVEL1, p.LEVEL2, p.LEVEL3, p.LEVEL4, p.LEVEL5, ct.OCCCEMCODE, ct.OCCIDNBR, ct.OCCLEVEL,
  o.OCCLEVELDESCRIPTION, o.OCCLNAME, o.OCCFNAME, o.SUFFIX, o.OCCTITLE, ct.CONTACT_ID,
  ct.RELATIONSHIPTOOCCUPANT, ct.ROLE_ID, cast(r.ROLE_NAME as QV_ALL_DESCRIPTION)
  from QV_CARETAKERS ct
  left join CEMOCC o on o.OCCCEMCODE = ct.OCCCEMCODE and o.OCCIDNBR = ct.OCCIDNBR
                    and o.OCCLEVEL = ct.OCCLEVEL
  left join CEMPLOT p on p.CODE = ct.OCCCEMCODE and p.OCCIDNBR = ct.OCCIDNBR
  left join QV_ROLES r on r.ROLE_ID = ct.ROLE_ID;

-- The contact roles.
create view QV_LIST_QV_ROLES (
  ROLE_ID, ROLE_NAME, ACTIVE_YN, SYSTEM_YN, ROLE_NAME_UPPER, WORKSPACE_TYPE
) as
select
  r.ROLE_ID, r.ROLE_NAME, r.ACTIVE_YN, r.SYSTEM_YN, cast(upper(r.ROLE_NAME) as QV_ALL_DESCRIPTION),
  r.WORKSPACE_TYPE
  from QV_ROLES r;

-- The priced service items.
create view QV_LIST_QV_SERVICE_ITEMS (
  QV_SERVICE_ITEM_ID, SERVICE_NAME, AMOUNT, ACTIVE_YN, SERVICE_NAME_UPPER
) as
select
  i.QV_SERVICE_ITEM_ID, i.SERVICE_NAME, i.AMOUNT, i.ACTIVE_YN,
  cast(upper(i.SERVICE_NAME) as QV_ALL_DESCRIPTION)
  from QV_SERVICE_ITEMS i;
