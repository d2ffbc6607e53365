-- The code-0 rows of the occupant code tables. An occupant that names no
-- burial type, casket or vault type, ethnic background, faith establishment,
-- funeral home or service branch holds 0; the pick lists and the web copy read
-- only codes above 0. The generators start at 0, so drawn codes begin at 1.
insert into CEMBRLTP (BURIALTYPECODE, BURIALTYPENAME, BURIALTYPEDESCRIPTION, BURIALTYPENAME_UPPER)
  values (0, '', '', '');
insert into CEMCVTP (CVTYPECODE, CVTYPENAME, CVTYPEDESC, CVTYPENAME_UPPER)
  values (0, '', '', '');
insert into CEMETHBG (ETHNICBGCODE, ETHNICBGNAME, ETHNICBGDESCRIPTION, ETHNICBGNAME_UPPER)
  values (0, '', '', '');
insert into CEMSBRCH (SERVICEBRANCHCODE, SERVICEBRANCHNAME, SERVICEBRANCHDESCRIPTION,
                      SERVICEBRANCHNAME_UPPER)
  values (0, '', '', '');
insert into CEMFAITH (FAITHESTCODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE,
                      DATEESTABLISHED, DATEESTABLISHEDEST, FAITH, CONTACTNAME, POSITION1,
                      PHONENBR, EXTENSION, FAXNBR, COMMENTS, NAME_UPPER)
  values (0, '', '', '', '', '', '', date '0100-01-01', 'N', '', '', '', '', '', '', '', '');
insert into CEMFNRL (FUNERALHOMECODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE,
                     CONTACTNAME, POSITION1, PHONENBR, EXTENSION, FAXNBR, COMMENTS, NAME_UPPER)
  values (0, '', '', '', '', '', '', '', '', '', '', '', '', '');
commit;
