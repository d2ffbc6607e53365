// A small cemetery for the criteria tests: rows that each criterion must and
// must not select.
//
// Graves (Level1-Level2-Level3, levels 4 and 5 blank):
//   OAKHILL-1-1  OAK  status 1, site 1, occupant 1 (Smith John, veteran),
//                deed D1 (certificate 123, bought 5/1/2019, paid 6/1/2019),
//                owner Baker Ann (resident), made by Rock of Ages, placed
//                3/3/2015, status date 6/15/2020, service item 5 (active,
//                unpaid), alert note "Flowers every May", GIS geo id 100.
//   OAKHILL-1-2  OAK  status 2, occupant 2 (Jones Mary, resident, cause
//                Cancer), deed D2 (certificate A-77), owner Carter Bob,
//                reserved for Carter Bob, service item 6 (active, paid),
//                secured note "family secret", status date 1/10/2021.
//   STMARY-a-1   STM  status 1, site 2, occupant 3 (O'Brien Pat), deed D3
//                (certificate 456) owned by the second Baker Ann, map geo id 300.
//   STMARY-b-7   STM  status 3, no occupant, no deed.
//   OAKHILL with levels 2 to 5 blank: the cemetery's own row.
#pragma once

namespace cem {

// One script, meant to run before the store opens. Numeric keys are stored padded with zeros to
// their column's width: 13 for levels, 16 for certificates, 10 for interments, so certificate 123
// is '0000000000000123'. Values with letters, such as level 'a', 'A-77' and 'A15', stay unpadded,
// which lets a test tell both forms apart. Contacts 1 and 3 share the name Baker Ann but differ in
// residence and deed, so a join must go by CONTACT_ID. Tests expect exact keys: a new or changed
// row can alter the results of criteria that seem unrelated to it.
inline constexpr const char* kSearchSeed = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, ISPRIMARYCEMETERY, ISACTIVE)
  values ('OAK', 'Oak Hill Cemetery', 'OAKHILL', 'Y', 'Y');
insert into CEMCF (CODE, NAME, LEVEL1NAME, ISPRIMARYCEMETERY, ISACTIVE)
  values ('STM', 'St. Mary''s Cemetery', 'STMARY', 'N', 'N');
insert into CEMCF (CODE, NAME, LEVEL1NAME, ISPRIMARYCEMETERY, ISACTIVE)
  values ('PIN', 'Pine Rest', 'PINE', 'N', 'Y');

insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID)
  values ('OAK', 'OAKHILL', '0000000000000', '0000000000000', '0000000000000', '0000000000000', 10);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, STATUSCODE, SITETYPECODE,
                     OCCIDNBR, DEEDNBR, DATEOFSTATUS, MEMMANUFACTURER, MEMDATEPLACED, PLOT_ID,
                     MEMTYPECODE)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000',
          1, 1, 1, 'D1', '2020-06-15', 'Rock of Ages', '2015-03-03', 1, 1);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, STATUSCODE, SITETYPECODE,
                     OCCIDNBR, DEEDNBR, DATEOFSTATUS, MEMMANUFACTURER, PLOT_ID, MEMTYPECODE)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000',
          2, 1, 2, 'D2', '2021-01-10', 'Granite Co', 2, 2);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, STATUSCODE, SITETYPECODE,
                     OCCIDNBR, DEEDNBR, PLOT_ID, MEMTYPECODE)
  values ('STM', 'STMARY', 'a', '0000000000001', '0000000000000', '0000000000000',
          1, 2, 3, 'D3', 3, 0);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, STATUSCODE, SITETYPECODE,
                     OCCIDNBR, PLOT_ID, MEMTYPECODE)
  values ('STM', 'STMARY', 'b', '0000000000007', '0000000000000', '0000000000000', 3, 0, 0, 4, 0);

insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, OCCFNAME, OCCVETERAN,
                    OCCRESIDENT, OCCINDEGENT, CVTYPECODE, OCCCAUSEOFDEATH, SEX, OCCDOD,
                    OCCDATEOFBURIAL, INTERMENT, OCCFORMERZIPCODE, OCCSPOUSE, OCCDEATHCERTNBR)
  values ('OAK', 1, 1, 101, 'Smith', 'John', 'Y', 'N', 'N', 1, 'Heart failure', 'M', '1990-04-02',
          '1990-04-06', '0000000012', '12345', 'Mary Ellen', 'DC-9');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, OCCFNAME, OCCVETERAN,
                    OCCRESIDENT, OCCINDEGENT, CVTYPECODE, OCCCAUSEOFDEATH, SEX, OCCDOD,
                    OCCDATEOFBURIAL, INTERMENT, OCCFORMERZIPCODE, OCCSPOUSE)
  values ('OAK', 2, 1, 102, 'Jones', 'Mary', 'N', 'Y', 'N', 2, 'Cancer', 'F', '2001-09-30',
          '2001-10-03', '0000000015', '54321', 'Tom');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, OCCFNAME, OCCVETERAN,
                    OCCRESIDENT, OCCINDEGENT, CVTYPECODE, SEX, INTERMENT)
  values ('STM', 3, 1, 103, 'O''Brien', 'Pat', 'N', 'N', 'Y', 1, 'M', 'A15');

insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, ORIGINALPURCHASEDATE, PAYMENT_DATE,
                     DATEOFDEED, SALESAGENTCODE)
  values ('OAK', 'D1', '0000000000000123', '2019-05-01', '2019-06-01', '2019-05-01', 7);
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, ORIGINALPURCHASEDATE, SALESAGENTCODE)
  values ('OAK', 'D2', 'A-77', '2022-02-02', 8);
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, SALESAGENTCODE)
  values ('STM', 'D3', '0000000000000456', 8);

insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, IS_RESIDENT, DECEASED, EMAIL, FORMERNAME)
  values (1, 'Baker', 'Ann', 'Y', 'N', 'ann@example.org', 'Dunn');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, IS_RESIDENT, DECEASED, EMAIL)
  values (2, 'Carter', 'Bob', 'N', 'Y', '');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, IS_RESIDENT, DECEASED)
  values (3, 'Baker', 'Ann', 'N', 'N');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (1, 'OAK', 'D1', 'Y');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (2, 'OAK', 'D2', 'Y');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (3, 'STM', 'D3', 'Y');
insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CONTACT_ID)
  values (1, 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000', 2);
insert into QV_CONTACT_ROLES (CONTACT_ROLE_ID, CONTACT_ID, ROLE_ID) values (1, 1, 4);
insert into QV_CONTACT_ROLES (CONTACT_ROLE_ID, CONTACT_ID, ROLE_ID) values (2, 2, 5);
insert into QV_CARETAKERS (CARETAKER_ID, CONTACT_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values (1, 2, 'OAK', 1, 1);

insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME) values (5, 'Opening');
insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME) values (6, 'Flowers');
insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, QV_SERVICE_ITEM_ID, CONTACT_ID, LEVEL1,
                                      LEVEL2, LEVEL3, LEVEL4, LEVEL5, ACTIVE_YN, PAID_YN)
  values (1, 5, 1, 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000', 'y', 'n');
insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, QV_SERVICE_ITEM_ID, CONTACT_ID, LEVEL1,
                                      LEVEL2, LEVEL3, LEVEL4, LEVEL5, ACTIVE_YN, PAID_YN)
  values (2, 6, 2, 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000', 'y', 'y');

insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, SECURE_YN, ALERT_YN, NOTE_DATE, QV_CATEGORY_ID)
  values (1, 1, 'Flowers every May', 'n', 'y', '2020-05-01', 1);
insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, NOTE, SECURE_YN, ALERT_YN, NOTE_DATE, QV_CATEGORY_ID)
  values (2, 2, 'family secret', 'y', 'n', '2021-05-01', 2);
insert into QV_NOTES (QV_NOTE_ID, OCCUPANT_ID, NOTE, SECURE_YN, ALERT_YN, QV_CATEGORY_ID)
  values (3, 102, 'Moved from the old town plot', 'n', 'n', 1);
insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, NOTE, SECURE_YN, ALERT_YN, QV_CATEGORY_ID)
  values (4, 2, 'Prefers mail', 'n', 'n', 1);

insert into QV_GIS_GEO_IDS (QV_GIS_GEO_ID, GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5)
  values (1, 100, 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000');
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (1, 1, 3, 300);
)SQL";

}  // namespace cem
