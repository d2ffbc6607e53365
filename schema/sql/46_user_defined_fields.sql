-- The tables that carry user-defined columns and those columns: graves, deeds
-- and contacts have four texts (UDA1..UDA4), four numbers held as text
-- (UDN1..UDN4) and four dates (UDD1..UDD4); occupants have eight of each.
-- Every column starts with a neutral label and free entry ("E"); users give
-- it their own label, entry rule and value list. LASTEDITDATE and
-- LASTEDITUSER are stamped by the tables' insert triggers.
insert into SYSTABLE (TABLENAME, TABLEALIAS) values ('CEMPLOT', 'Graves');
insert into SYSTABLE (TABLENAME, TABLEALIAS) values ('CEMDEED', 'Deeds');
insert into SYSTABLE (TABLENAME, TABLEALIAS) values ('CEMOCC', 'Occupants');
insert into SYSTABLE (TABLENAME, TABLEALIAS) values ('QV_CONTACTS', 'Contacts');

SET TERM ^ ;

-- Puts back the definitions of the user-defined columns that are missing
-- (labels users gave are kept).
create procedure CEMCF_POPULATE_UDF_DEFS
as
declare variable TABLE_NAME varchar(60);
declare variable COLUMN_COUNT integer;
declare variable I integer;
declare variable KIND varchar(3);
declare variable ALIAS varchar(20);
declare variable FIELD_TYPE varchar(20);
declare variable FIELD_LENGTH integer;
begin
  for select TABLE_NAME, COLUMN_COUNT
        from (select cast('CEMPLOT' as varchar(60)) TABLE_NAME, 4 COLUMN_COUNT from rdb$database
              union all select 'CEMDEED', 4 from rdb$database
              union all select 'CEMOCC', 8 from rdb$database
              union all select 'QV_CONTACTS', 4 from rdb$database)
      into :TABLE_NAME, :COLUMN_COUNT
  do
  begin
    if (not exists (select 1 from SYSTABLE where TABLENAME = :TABLE_NAME)) then
      insert into SYSTABLE (TABLENAME, TABLEALIAS) values (:TABLE_NAME, :TABLE_NAME);
    for select KIND, ALIAS, FIELD_TYPE, FIELD_LENGTH
          from (select cast('UDA' as varchar(3)) KIND, cast('User Text ' as varchar(20)) ALIAS,
                       cast('CHARACTER' as varchar(20)) FIELD_TYPE, 60 FIELD_LENGTH from rdb$database
                union all select 'UDN', 'User Number ', 'NUMERIC', 20 from rdb$database
                union all select 'UDD', 'User Date ', 'DATE', 10 from rdb$database)
        into :KIND, :ALIAS, :FIELD_TYPE, :FIELD_LENGTH
    do
    begin
      I = 1;
      while (I <= COLUMN_COUNT) do
      begin
        if (not exists (select 1 from SYSFIELD where TABLENAME = :TABLE_NAME and FIELDNAME = :KIND || :I)) then
          insert into SYSFIELD (TABLENAME, FIELDNAME, FIELDALIAS, FIELDTYPE, FIELDLENGTH, FIELDSCALE,
                                FIELDENTRYRULE, SELECTABLE, SEARCHABLE, SORTABLE, NULLABLE, SYSTEM)
            values (:TABLE_NAME, :KIND || :I, :ALIAS || :I, :FIELD_TYPE, :FIELD_LENGTH, 0,
                    'E', 'Y', 'Y', 'Y', 'Y', 'N');
        I = I + 1;
      end
    end
  end
end^

SET TERM ; ^

-- The definitions of a new database.
execute procedure CEMCF_POPULATE_UDF_DEFS;
commit;
