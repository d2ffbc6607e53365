-- Demo organisation: the code tables. Code 0 of each table comes with the
-- schema; the generators are moved past the codes used here, so codes the
-- desktop adds later do not collide.

insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSDESC, STATUSNAME_UPPER, SELECTED_FOR_EXPORT_YN,
                     GIS_EXPORT_COLOR, GRAVES_MUST_HAVE_OWNERYN, GRAVES_CANNOT_HAVE_OWNERYN,
                     LASTEDITDATE, LASTEDITUSER)
  values (1, 'Occupied', 'At least one person is buried here.', 'OCCUPIED', 'y', '808080', 'n', 'n',
          timestamp '2019-03-04 09:12:00', 'OFFICE');
insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSDESC, STATUSNAME_UPPER, SELECTED_FOR_EXPORT_YN,
                     GIS_EXPORT_COLOR, GRAVES_MUST_HAVE_OWNERYN, GRAVES_CANNOT_HAVE_OWNERYN,
                     LASTEDITDATE, LASTEDITUSER)
  values (2, 'Sold', 'Sold, nobody buried yet.', 'SOLD', 'y', '0000FF', 'y', 'n',
          timestamp '2019-03-04 09:13:00', 'OFFICE');
insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSDESC, STATUSNAME_UPPER, SELECTED_FOR_EXPORT_YN,
                     GIS_EXPORT_COLOR, GRAVES_MUST_HAVE_OWNERYN, GRAVES_CANNOT_HAVE_OWNERYN,
                     LASTEDITDATE, LASTEDITUSER)
  values (3, 'Available', 'For sale.', 'AVAILABLE', 'y', '00FF00', 'n', 'y',
          timestamp '2019-03-04 09:14:00', 'OFFICE');
insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSDESC, STATUSNAME_UPPER, SELECTED_FOR_EXPORT_YN,
                     GIS_EXPORT_COLOR, GRAVES_MUST_HAVE_OWNERYN, GRAVES_CANNOT_HAVE_OWNERYN,
                     LASTEDITDATE, LASTEDITUSER)
  values (4, 'Reserved', 'Held for a family; see the deed.', 'RESERVED', 'n', 'FFFF00', 'y', 'n',
          timestamp '2021-11-18 14:40:00', 'OFFICE');
set generator cemstat_ids to 4;

insert into CEMSTYPE (SITETYPECODE, SITETYPENAME, SITETYPEDESC, SITETYPENAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (1, 'Single grave', 'One burial, or two at double depth.', 'SINGLE GRAVE',
          timestamp '2019-03-04 09:20:00', 'OFFICE');
insert into CEMSTYPE (SITETYPECODE, SITETYPENAME, SITETYPEDESC, SITETYPENAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (2, 'Cremation niche', 'Columbarium wall, two urns.', 'CREMATION NICHE',
          timestamp '2019-03-04 09:21:00', 'OFFICE');
set generator cemstype_ids to 2;

insert into CEMMTYPE (MEMTYPECODE, MEMTYPENAME, MEMTYPEDESC, MEMTYPENAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (1, 'Upright headstone', 'Granite or marble, on a concrete base.', 'UPRIGHT HEADSTONE',
          timestamp '2019-03-04 09:25:00', 'OFFICE');
insert into CEMMTYPE (MEMTYPECODE, MEMTYPENAME, MEMTYPEDESC, MEMTYPENAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (2, 'Flat marker', 'Bronze plaque set flush with the lawn.', 'FLAT MARKER',
          timestamp '2019-03-04 09:26:00', 'OFFICE');
set generator cemmtype_ids to 2;

insert into CEMPPLAN (PURCHASEPLANCODE, PURCHASEPLANNAME, PURCHASEPLANPRICE, PURCHASEPLANDESCRIPTION,
                      PURCHASEPLANNAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (1, 'Paid in full', 850, 'Single grave, paid at the signing of the deed.', 'PAID IN FULL',
          timestamp '2019-03-04 09:27:00', 'OFFICE');
insert into CEMPPLAN (PURCHASEPLANCODE, PURCHASEPLANNAME, PURCHASEPLANPRICE, PURCHASEPLANDESCRIPTION,
                      PURCHASEPLANNAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (2, 'Twelve instalments', 900, 'Single grave, paid monthly over a year.', 'TWELVE INSTALMENTS',
          timestamp '2019-03-04 09:28:00', 'OFFICE');
set generator cempplan_ids to 2;

insert into CEMPCARE (PERPETUALCARECODE, PERPETUALCARENAME, PERPETUALCAREAFEE, PERPETUALCAREDESCRIPTION,
                      PERPETUALCARENAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (1, 'Lawn care', 35, 'Mowing and trimming around the marker, each season.', 'LAWN CARE',
          timestamp '2019-03-04 09:29:00', 'OFFICE');
set generator cempcare_ids to 1;

insert into CEMSALES (SALESAGENTCODE, SALESAGENTNAME, SALESAGENTNOTES, SALESAGENTNAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (1, 'Office counter', 'Sales made at the office by the staff on duty.', 'OFFICE COUNTER',
          timestamp '2019-03-04 09:30:00', 'OFFICE');
insert into CEMSALES (SALESAGENTCODE, SALESAGENTNAME, SALESAGENTNOTES, SALESAGENTNAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (2, 'Parish office', 'St. Mary''s graves sold through the parish.', 'PARISH OFFICE',
          timestamp '2019-03-04 09:31:00', 'OFFICE');
set generator cemsales_ids to 2;

insert into CEMEMPLY (EMPNBR, EMPHIREDATE, EMPHIREDATEEST, EMPPOSITION, EMPLNAME, EMPFNAME, EMPADDR1, EMPADDR2,
                      EMPCITY, EMPSTATEPROV, EMPZIPCODE, CONTACTNAME, CONTACTPOSITION, CONTACTPHONENBR,
                      CONTACTEXTENSION, CONTACTFAXNBR, FILLER1, EMPSUFFIX, MOBILEPHONENBR, EMAILADDR,
                      DATEOFBIRTH, DATEOFBIRTHEST, SOCSECNBR, NOTES, LASTEDITDATE, LASTEDITUSER,
                      EMPLNAME_UPPER, EMPFNAME_UPPER, EMPSUFFIX_UPPER)
  values (1, date '2008-04-01', 'N', 'Sexton', 'Kowalski', 'Marek', '9 Mill Road', '', 'Springfield', 'IL', '62702',
          '', '', '217-555-0152', '', '', '', '', '217-555-0170', '', date '0100-01-01', 'N', '',
          'Opens and closes graves at both cemeteries.', timestamp '2019-03-04 09:40:00', 'OFFICE',
          'KOWALSKI', 'MAREK', '');
insert into CEMEMPLY (EMPNBR, EMPHIREDATE, EMPHIREDATEEST, EMPPOSITION, EMPLNAME, EMPFNAME, EMPADDR1, EMPADDR2,
                      EMPCITY, EMPSTATEPROV, EMPZIPCODE, CONTACTNAME, CONTACTPOSITION, CONTACTPHONENBR,
                      CONTACTEXTENSION, CONTACTFAXNBR, FILLER1, EMPSUFFIX, MOBILEPHONENBR, EMAILADDR,
                      DATEOFBIRTH, DATEOFBIRTHEST, SOCSECNBR, NOTES, LASTEDITDATE, LASTEDITUSER,
                      EMPLNAME_UPPER, EMPFNAME_UPPER, EMPSUFFIX_UPPER)
  values (2, date '2016-09-12', 'N', 'Office clerk', 'Okafor', 'Grace', '31 Pine Street', '', 'Springfield', 'IL',
          '62704', '', '', '217-555-0150', '12', '', '', '', '', 'office@oakhill.example.org', date '0100-01-01', 'N',
          '', '', timestamp '2019-03-04 09:41:00', 'OFFICE', 'OKAFOR', 'GRACE', '');
set generator cememply_ids to 2;

insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN, SYSTEM_YN, ROLE_NAME_UPPER, USER_ASSIGNABLE_YN, WORKSPACE_TYPE,
                      LASTEDITDATE, LASTEDITUSER)
  values (1, 'Next of kin', 'y', 'n', 'NEXT OF KIN', 'y', 'o', timestamp '2019-03-04 09:45:00', 'OFFICE');
insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN, SYSTEM_YN, ROLE_NAME_UPPER, USER_ASSIGNABLE_YN, WORKSPACE_TYPE,
                      LASTEDITDATE, LASTEDITUSER)
  values (2, 'Tends the grave', 'y', 'n', 'TENDS THE GRAVE', 'y', 'o', timestamp '2019-03-04 09:46:00', 'OFFICE');
set generator qv_role_ids to 2;

insert into CEMMEMCO (MEMCOMPANYCODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE, CONTACTNAME,
                      POSITION1, PHONENBR, EXTENSION, FAXNBR, COMMENTS, NAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (1, 'Granite & Bronze Memorials', '415 Quarry Road', '', 'Springfield', 'IL', '62702',
          'Renée Dubois', 'Sales manager', '217-555-0140', '12', '217-555-0141',
          'Engraving takes six to eight weeks; they set the stone themselves.',
          'GRANITE & BRONZE MEMORIALS', timestamp '2020-06-01 08:00:00', 'OFFICE');
set generator cemmemco_ids to 1;

insert into CEMFNRL (FUNERALHOMECODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE, CONTACTNAME,
                     POSITION1, PHONENBR, EXTENSION, FAXNBR, COMMENTS, NAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (1, 'O''Connor Funeral Home', '22 Elm Street', '', 'Springfield', 'IL', '62701',
          'Patrick O''Connor', 'Director', '217-555-0100', '', '217-555-0101', '',
          'O''CONNOR FUNERAL HOME', timestamp '2019-05-10 11:00:00', 'OFFICE');
insert into CEMFNRL (FUNERALHOMECODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE, CONTACTNAME,
                     POSITION1, PHONENBR, EXTENSION, FAXNBR, COMMENTS, NAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (2, 'Müller & Söhne Funeral Chapel', '9 Lincoln Avenue', 'Suite 2', 'Chatham', 'IL', '62629',
          'Jürgen Müller', 'Owner', '217-555-0177', '3', '', 'Family business since 1921.',
          'MÜLLER & SÖHNE FUNERAL CHAPEL', timestamp '2019-05-10 11:05:00', 'OFFICE');
set generator cemfnrl_ids to 2;

insert into CEMFAITH (FAITHESTCODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE, DATEESTABLISHED,
                      DATEESTABLISHEDEST, FAITH, CONTACTNAME, POSITION1, PHONENBR, EXTENSION, FAXNBR,
                      COMMENTS, NAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (1, 'St. Mary''s Parish', '300 Church Street', '', 'Springfield', 'IL', '62701',
          date '1854-09-08', 'N', 'Roman Catholic', 'Fr. Tomás Ortega', 'Pastor', '217-555-0120', '',
          '', '', 'ST. MARY''S PARISH', timestamp '2019-05-11 10:00:00', 'OFFICE');
insert into CEMFAITH (FAITHESTCODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE, DATEESTABLISHED,
                      DATEESTABLISHEDEST, FAITH, CONTACTNAME, POSITION1, PHONENBR, EXTENSION, FAXNBR,
                      COMMENTS, NAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (2, 'First Methodist Church', '12 Capitol Avenue', '', 'Springfield', 'IL', '62701',
          date '1870-01-01', 'Y', 'Methodist', 'Rev. Ann Lee', 'Minister', '217-555-0122', '',
          '', '', 'FIRST METHODIST CHURCH', timestamp '2019-05-11 10:05:00', 'OFFICE');
set generator cemfaith_ids to 2;

insert into CEMETHBG (ETHNICBGCODE, ETHNICBGNAME, ETHNICBGDESCRIPTION, ETHNICBGNAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (1, 'Irish', '', 'IRISH', timestamp '2019-05-11 10:10:00', 'OFFICE');
insert into CEMETHBG (ETHNICBGCODE, ETHNICBGNAME, ETHNICBGDESCRIPTION, ETHNICBGNAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (2, 'German', '', 'GERMAN', timestamp '2019-05-11 10:11:00', 'OFFICE');
set generator cemethbg_ids to 2;

insert into CEMSBRCH (SERVICEBRANCHCODE, SERVICEBRANCHNAME, SERVICEBRANCHDESCRIPTION, SERVICEBRANCHNAME_UPPER,
                      LASTEDITDATE, LASTEDITUSER)
  values (1, 'U.S. Army', 'United States Army', 'U.S. ARMY', timestamp '2019-05-11 10:20:00', 'OFFICE');
insert into CEMSBRCH (SERVICEBRANCHCODE, SERVICEBRANCHNAME, SERVICEBRANCHDESCRIPTION, SERVICEBRANCHNAME_UPPER,
                      LASTEDITDATE, LASTEDITUSER)
  values (2, 'U.S. Navy', 'United States Navy', 'U.S. NAVY', timestamp '2019-05-11 10:21:00', 'OFFICE');
set generator cemsbrch_ids to 2;

insert into CEMBRLTP (BURIALTYPECODE, BURIALTYPENAME, BURIALTYPEDESCRIPTION, BURIALTYPENAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (1, 'Full burial', 'Casket burial.', 'FULL BURIAL', timestamp '2019-05-11 10:30:00', 'OFFICE');
insert into CEMBRLTP (BURIALTYPECODE, BURIALTYPENAME, BURIALTYPEDESCRIPTION, BURIALTYPENAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (2, 'Cremation', 'Urn burial or niche.', 'CREMATION', timestamp '2019-05-11 10:31:00', 'OFFICE');
set generator cembrltp_ids to 2;

insert into CEMCVTP (CVTYPECODE, CVTYPENAME, CVTYPEDESC, CVTYPENAME_UPPER, LASTEDITDATE, LASTEDITUSER)
  values (1, 'Concrete vault', '', 'CONCRETE VAULT', timestamp '2019-05-11 10:40:00', 'OFFICE');
set generator cemcvtp_ids to 1;

insert into QV_SERVICE_ERAS (SERVICE_ERA_CODE, DESCRIPTION, SERVICE_ERA_CODE_UPPER, LASTEDITDATE, LASTEDITUSER)
  values ('World War II', '1941-1945', 'WORLD WAR II', timestamp '2019-05-11 10:50:00', 'OFFICE');
insert into QV_SERVICE_ERAS (SERVICE_ERA_CODE, DESCRIPTION, SERVICE_ERA_CODE_UPPER, LASTEDITDATE, LASTEDITUSER)
  values ('Korea', '1950-1953', 'KOREA', timestamp '2019-05-11 10:51:00', 'OFFICE');

insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE, RELATIONSHIP_CODE_UPPER, LASTEDITDATE, LASTEDITUSER)
  values ('Spouse', 'SPOUSE', timestamp '2019-05-11 11:00:00', 'OFFICE');
insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE, RELATIONSHIP_CODE_UPPER, LASTEDITDATE, LASTEDITUSER)
  values ('Daughter', 'DAUGHTER', timestamp '2019-05-11 11:01:00', 'OFFICE');
insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE, RELATIONSHIP_CODE_UPPER, LASTEDITDATE, LASTEDITUSER)
  values ('Son', 'SON', timestamp '2019-05-11 11:02:00', 'OFFICE');
insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE, RELATIONSHIP_CODE_UPPER, LASTEDITDATE, LASTEDITUSER)
  values ('Father', 'FATHER', timestamp '2019-05-11 11:03:00', 'OFFICE');
insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE, RELATIONSHIP_CODE_UPPER, LASTEDITDATE, LASTEDITUSER)
  values ('Mother', 'MOTHER', timestamp '2019-05-11 11:04:00', 'OFFICE');
insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE, RELATIONSHIP_CODE_UPPER, LASTEDITDATE, LASTEDITUSER)
  values ('Grandfather', 'GRANDFATHER', timestamp '2019-05-11 11:05:00', 'OFFICE');
insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE, RELATIONSHIP_CODE_UPPER, LASTEDITDATE, LASTEDITUSER)
  values ('Grandmother', 'GRANDMOTHER', timestamp '2019-05-11 11:06:00', 'OFFICE');
insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE, RELATIONSHIP_CODE_UPPER, LASTEDITDATE, LASTEDITUSER)
  values ('Grandson', 'GRANDSON', timestamp '2019-05-11 11:07:00', 'OFFICE');
insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE, RELATIONSHIP_CODE_UPPER, LASTEDITDATE, LASTEDITUSER)
  values ('Granddaughter', 'GRANDDAUGHTER', timestamp '2019-05-11 11:08:00', 'OFFICE');

insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR, CODE_UPPER, DEFAULT_NOTE_CATEGORY_YN)
  values (1, 'General', 'Anything worth keeping that has no other place.', 'GENERAL', 'y');
insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR, CODE_UPPER, DEFAULT_NOTE_CATEGORY_YN)
  values (2, 'Maintenance', 'Work of the grounds crew on a grave or memorial.', 'MAINTENANCE', 'n');
insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR, CODE_UPPER, DEFAULT_NOTE_CATEGORY_YN)
  values (3, 'Family', 'Wishes and news of the families.', 'FAMILY', 'n');
set generator qv_note_category_ids to 3;
commit;
