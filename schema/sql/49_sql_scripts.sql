-- One row per run of an SQL patch script from the desktop's script runner:
-- the file, its whole text, whether every statement succeeded ('y' or 'n')
-- and the failing statements each followed by its error line.
create generator sy_sql_script_ids;

create table SY_SQL_SCRIPTS (
  SQL_SCRIPT_ID bigint not null,
  SQL_RUN_STAMP timestamp default current_timestamp,
  SQL_RUN_USER varchar(63) default user,
  SQL_FILENAME varchar(1024),
  SQL_STATEMENT blob sub_type text,
  SQL_SUCCESSFUL_YN char(1),
  SQL_ERROR_TEXT blob sub_type text,
  constraint SY_SQL_SCRIPTS_PK primary key (SQL_SCRIPT_ID),
  constraint SY_SQL_SCRIPTS_YN_CHK check (SQL_SUCCESSFUL_YN in ('y', 'n')));

SET TERM ^ ;

create trigger SY_SQL_SCRIPTS_KEY for SY_SQL_SCRIPTS
active before insert position 0
as
begin
  if (new.SQL_SCRIPT_ID is null or new.SQL_SCRIPT_ID = 0) then
    new.SQL_SCRIPT_ID = gen_id(sy_sql_script_ids, 1);
end^

SET TERM ; ^
