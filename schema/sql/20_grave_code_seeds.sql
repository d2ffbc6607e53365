-- The code-0 rows of the grave code tables. A grave or deed that names no
-- code holds 0; the pick lists and the web copy read only codes above 0, and
-- the map takes the colour of graves without a status of their own from
-- status 0. The generators start at 0, so drawn codes begin at 1.
insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSDESC, STATUSNAME_UPPER,
                     SELECTED_FOR_EXPORT_YN, GIS_EXPORT_COLOR, QV_OSTREL_STATUS_CODES_ID,
                     GRAVES_MUST_HAVE_OWNERYN, GRAVES_CANNOT_HAVE_OWNERYN)
  values (0, '', '', '', 'n', 'FF0000', null, 'n', 'n');
insert into CEMMEMCO (MEMCOMPANYCODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE,
                      CONTACTNAME, POSITION1, PHONENBR, EXTENSION, FAXNBR, COMMENTS, NAME_UPPER)
  values (0, '', '', '', '', '', '', '', '', '', '', '', '', '');
insert into CEMMTYPE (MEMTYPECODE, MEMTYPENAME, MEMTYPEDESC, MEMTYPENAME_UPPER)
  values (0, '', '', '');
insert into CEMSTYPE (SITETYPECODE, SITETYPENAME, SITETYPEDESC, SITETYPENAME_UPPER)
  values (0, '', '', '');
insert into CEMSALES (SALESAGENTCODE, SALESAGENTNAME, SALESAGENTNOTES, SALESAGENTNAME_UPPER)
  values (0, '', '', '');
insert into CEMPCARE (PERPETUALCARECODE, PERPETUALCARENAME, PERPETUALCAREAFEE,
                      PERPETUALCAREDESCRIPTION, PERPETUALCARENAME_UPPER)
  values (0, '', 0, '', '');
insert into CEMPPLAN (PURCHASEPLANCODE, PURCHASEPLANNAME, PURCHASEPLANPRICE,
                      PURCHASEPLANDESCRIPTION, PURCHASEPLANNAME_UPPER)
  values (0, '', 0, '', '');
commit;
