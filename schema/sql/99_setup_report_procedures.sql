-- The employee list and the cemetery list of the setup reports. Their
-- selections are built by the application (the employee report's own
-- condition, the cemetery setup criteria with quoted values), never typed
-- SQL; the count-only mode answers the number of rows alone. Social security
-- numbers are left out: a printed staff list must not carry them.

SET TERM ^ ;

create procedure QV_RPT_CEMEMPLY_EXEC (COUNTONLYYN varchar(1), WHERESQL varchar(8000))
returns (NBROFRECORDS integer, EMPNBR integer, EMPLNAME QV_ALL_NAMES, EMPFNAME QV_ALL_NAMES,
         EMPSUFFIX QV_ALL_SUFFIX, SORTNAME varchar(200), EMPPOSITION VX4_ALPHA36,
         EMPHIREDATE date, EMPADDR1 VX4_ALPHA36, EMPADDR2 VX4_ALPHA36, EMPCITY SY_ALL_CITY,
         EMPSTATEPROV VX4_ALPHA06, EMPZIPCODE VX4_ALPHA10, CITYSTZIP varchar(80),
         CONTACTPHONENBR VX4_ALPHA13, CONTACTEXTENSION VX4_ALPHA05,
         MOBILEPHONENBR VX4_ALPHA13, EMAILADDR VX4_ALPHA96, EMPLNAME_UPPER QV_ALL_NAMES,
         EMPFNAME_UPPER QV_ALL_NAMES, EMPSUFFIX_UPPER QV_ALL_SUFFIX)
as
declare variable SELECTION varchar(8200);
begin
  SELECTION = ' from CEMEMPLY' ||
              iif(trim(coalesce(WHERESQL, '')) = '', '', ' where ' || WHERESQL);
  if (upper(COUNTONLYYN) = 'Y') then
  begin
    execute statement 'select count(*)' || SELECTION into :NBROFRECORDS;
    suspend;
    exit;
  end
  for execute statement
      'select EMPNBR, EMPLNAME, EMPFNAME, EMPSUFFIX, EMPPOSITION, EMPHIREDATE, EMPADDR1, ' ||
      'EMPADDR2, EMPCITY, EMPSTATEPROV, EMPZIPCODE, CONTACTPHONENBR, CONTACTEXTENSION, ' ||
      'MOBILEPHONENBR, EMAILADDR, EMPLNAME_UPPER, EMPFNAME_UPPER, EMPSUFFIX_UPPER' || SELECTION
      into :EMPNBR, :EMPLNAME, :EMPFNAME, :EMPSUFFIX, :EMPPOSITION, :EMPHIREDATE, :EMPADDR1,
           :EMPADDR2, :EMPCITY, :EMPSTATEPROV, :EMPZIPCODE, :CONTACTPHONENBR,
           :CONTACTEXTENSION, :MOBILEPHONENBR, :EMAILADDR, :EMPLNAME_UPPER, :EMPFNAME_UPPER,
           :EMPSUFFIX_UPPER
  do
  begin
    SORTNAME = trim(coalesce(EMPLNAME, '')) ||
               iif(trim(coalesce(EMPFNAME, '')) = '', '', ', ' || trim(EMPFNAME));
    CITYSTZIP = iif(trim(coalesce(EMPSTATEPROV, '') || coalesce(EMPZIPCODE, '')) = '',
                    trim(coalesce(EMPCITY, '')),
                    trim(coalesce(EMPCITY, '')) || ', ' || trim(coalesce(EMPSTATEPROV, '')) ||
                    ' ' || trim(coalesce(EMPZIPCODE, '')));
    suspend;
  end
end^

-- The cemeteries of the cemetery setup report. WHERESQL is the condition the
-- cemetery setup criteria wrote over CEMCF without a table alias (it may be
-- empty); it selects the codes only, so that the contact join below cannot
-- make its column names ambiguous. COUNTONLYYN 'Y' or 'y' answers one row
-- with NBROFRECORDS only; otherwise one row per cemetery, with its primary
-- contact's name and the number of its graves (the cemetery's own row of
-- CEMPLOT, which has no location below the first level, left out).
create procedure QV_RPT_CEMCF_EXEC (COUNTONLYYN varchar(1), WHERESQL varchar(8000))
returns (NBROFRECORDS integer, CODE VX4_ALPHA10, NAME QV_ALL_DESCRIPTION,
         NAME_UPPER QV_ALL_DESCRIPTION, ADDRESS1 VX4_ALPHA36, ADDRESS2 VX4_ALPHA36,
         CITY SY_ALL_CITY, STATEPROV VX4_ALPHA06, ZIPCODE VX4_ALPHA10, CITYSTZIP varchar(80),
         COUNTY VX4_ALPHA20, LOCALUNIT VX4_ALPHA36, DATEESTABLISHED date,
         DATEESTABLISHEDEST varchar(1), NBRPLOTS numeric(18,4), ACREAGE numeric(18,4),
         MAPTITLE VX4_ALPHA36, LEGALDESCRIPTION blob sub_type text, NOTES blob sub_type text,
         LEVEL1NAME VX4_ALPHA12, LEVEL2NAME VX4_ALPHA12, LEVEL3NAME VX4_ALPHA12,
         LEVEL4NAME VX4_ALPHA12, LEVEL5NAME VX4_ALPHA12, PHONENBR VX4_ALPHA13,
         PHONEEXTENSION VX4_ALPHA05, FAXNBR VX4_ALPHA13, WEBSITE VX4_ALPHA96,
         ISPRIMARYCEMETERY varchar(1), ISACTIVE varchar(1), ACTIVETEXT varchar(8),
         PRIMARYCONTACT integer, PRIMARYCONTACTNAME varchar(200), IMGCODE integer,
         NEXT_INTERMENT_NUMBER integer, NBROFGRAVES integer)
as
declare variable SELECTION varchar(8200);
begin
  SELECTION = 'select CODE from CEMCF' ||
              iif(trim(coalesce(WHERESQL, '')) = '', '', ' where ' || WHERESQL);
  if (upper(COUNTONLYYN) = 'Y') then
  begin
    execute statement 'select count(*) from (' || SELECTION || ')' into :NBROFRECORDS;
    suspend;
    exit;
  end
  for execute statement SELECTION into :CODE
  do
  begin
    select c.NAME, c.NAME_UPPER, c.ADDRESS1, c.ADDRESS2, c.CITY, c.STATEPROV, c.ZIPCODE,
           c.COUNTY, c.LOCALUNIT, c.DATEESTABLISHED, c.DATEESTABLISHEDEST, c.NBRPLOTS,
           c.ACREAGE, c.MAPTITLE, c.LEGALDESCRIPTION, c.NOTES, c.LEVEL1NAME, c.LEVEL2NAME,
           c.LEVEL3NAME, c.LEVEL4NAME, c.LEVEL5NAME, c.PHONENBR, c.PHONEEXTENSION, c.FAXNBR,
           c.WEBSITE, c.ISPRIMARYCEMETERY, c.ISACTIVE, c.PRIMARYCONTACT,
           trim(trim(coalesce(pc.FIRST_NAME, '')) || ' ' || trim(coalesce(pc.LAST_NAME, ''))),
           c.IMGCODE, c.NEXT_INTERMENT_NUMBER
      from CEMCF c
      left join QV_CONTACTS pc on pc.CONTACT_ID = c.PRIMARYCONTACT
     where c.CODE = :CODE
      into :NAME, :NAME_UPPER, :ADDRESS1, :ADDRESS2, :CITY, :STATEPROV, :ZIPCODE, :COUNTY,
           :LOCALUNIT, :DATEESTABLISHED, :DATEESTABLISHEDEST, :NBRPLOTS, :ACREAGE, :MAPTITLE,
           :LEGALDESCRIPTION, :NOTES, :LEVEL1NAME, :LEVEL2NAME, :LEVEL3NAME, :LEVEL4NAME,
           :LEVEL5NAME, :PHONENBR, :PHONEEXTENSION, :FAXNBR, :WEBSITE, :ISPRIMARYCEMETERY,
           :ISACTIVE, :PRIMARYCONTACT, :PRIMARYCONTACTNAME, :IMGCODE, :NEXT_INTERMENT_NUMBER;
    CITYSTZIP = iif(trim(coalesce(STATEPROV, '') || coalesce(ZIPCODE, '')) = '',
                    trim(coalesce(CITY, '')),
                    trim(coalesce(CITY, '')) || ', ' || trim(coalesce(STATEPROV, '')) || ' ' ||
                    trim(coalesce(ZIPCODE, '')));
    ACTIVETEXT = iif(upper(coalesce(ISACTIVE, '')) = 'Y', 'Active', 'Inactive');
    select count(*) from CEMPLOT p
     where p.CODE = :CODE
       and (p.LEVEL2 <> '0000000000000' or p.LEVEL3 <> '0000000000000' or
            p.LEVEL4 <> '0000000000000' or p.LEVEL5 <> '0000000000000')
      into :NBROFGRAVES;
    suspend;
  end
end^

SET TERM ; ^

commit;
