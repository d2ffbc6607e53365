-- The numbering procedures of the cemetery setup tables.
SET TERM ^ ;

-- FIRST_NEW_ID: the first of HOW_MANY consecutive new numbers of counter kind
-- CNTRL_TYPE of cemetery CEM_CODE (kind 3 numbers occupancies). The counter's
-- row in CEMCNTRL keeps the highest number handed out (a missing row counts
-- as 0 and is made); the procedure raises it by HOW_MANY in the caller's
-- transaction. The update locks the row, so a second caller waits for (or
-- conflicts with) the first and never gets the same numbers; a rollback
-- returns the numbers.
create exception CEMCNTRL_BAD_COUNT 'CEMCNTRL_NEW_ID needs a count of at least 1.'^

create procedure CEMCNTRL_NEW_ID (CEM_CODE varchar(10), CNTRL_TYPE integer, HOW_MANY integer)
returns (FIRST_NEW_ID integer)
as
declare variable HIGHEST integer;
begin
  -- A count below 1 would hand out a number without reserving it.
  if (HOW_MANY is null or HOW_MANY < 1) then
    exception CEMCNTRL_BAD_COUNT;
  update CEMCNTRL set CTRLHIGHNBR = coalesce(CTRLHIGHNBR, 0) + :HOW_MANY
    where CTRLCEMCODE = :CEM_CODE and CTRLTYPE = :CNTRL_TYPE
    returning CTRLHIGHNBR into :HIGHEST;
  if (row_count = 0) then
  begin
    insert into CEMCNTRL (CTRLCEMCODE, CTRLTYPE, CTRLHIGHNBR)
      values (:CEM_CODE, :CNTRL_TYPE, :HOW_MANY);
    HIGHEST = HOW_MANY;
  end
  FIRST_NEW_ID = HIGHEST - HOW_MANY + 1;
end^

-- Leaves exactly one primary cemetery when there is any cemetery: of several
-- marked primary the one edited last keeps the mark (the lowest code among
-- equals); when none is marked, the cemetery with the lowest code becomes the
-- primary one. Run at the end of a save of the cemetery setup.
create procedure CEMCF_THERE_CAN_BE_ONLY_ONE
as
declare variable KEEP varchar(10);
begin
  KEEP = null;
  select first 1 CODE from CEMCF where ISPRIMARYCEMETERY = 'Y'
    order by LASTEDITDATE desc nulls last, CODE
    into :KEEP;
  if (KEEP is null) then
    select first 1 CODE from CEMCF order by CODE into :KEEP;
  if (KEEP is not null) then
  begin
    update CEMCF set ISPRIMARYCEMETERY = 'N'
      where ISPRIMARYCEMETERY = 'Y' and CODE <> :KEEP;
    update CEMCF set ISPRIMARYCEMETERY = 'Y'
      where CODE = :KEEP and ISPRIMARYCEMETERY is distinct from 'Y';
  end
end^

SET TERM ; ^
commit;
