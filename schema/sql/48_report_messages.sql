-- The messages of a report go with it: the store deletes only the report row,
-- so the database deletes the report's message rows after it.
SET TERM ^ ;

create trigger SY_RPT_MSG_REPORTS_MESSAGES for SY_RPT_MSG_REPORTS
active after delete position 10
as
begin
  delete from SY_RPT_MSG_DETAILS where REPORT_ID = old.REPORT_ID;
end^

SET TERM ; ^
commit;
