-- The employee list of the setup reports. The selection is the report's own
-- condition, never a user's text; the count-only mode answers the number of
-- rows alone. Social security numbers are left out: a printed staff list
-- must not carry them.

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

SET TERM ; ^

commit;
