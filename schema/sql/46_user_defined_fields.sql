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

execute block
as
  declare table_name varchar(60);
  declare column_count integer;
  declare i integer;
begin
  for select table_name, column_count
        from (select cast('CEMPLOT' as varchar(60)) table_name, 4 column_count from rdb$database
              union all select 'CEMDEED', 4 from rdb$database
              union all select 'CEMOCC', 8 from rdb$database
              union all select 'QV_CONTACTS', 4 from rdb$database)
      into :table_name, :column_count
  do
  begin
    i = 1;
    while (i <= column_count) do
    begin
      insert into SYSFIELD (TABLENAME, FIELDNAME, FIELDALIAS, FIELDTYPE, FIELDLENGTH, FIELDSCALE,
                            FIELDENTRYRULE, SELECTABLE, SEARCHABLE, SORTABLE, NULLABLE, SYSTEM)
        values (:table_name, 'UDA' || :i, 'User Text ' || :i, 'CHARACTER', 60, 0,
                'E', 'Y', 'Y', 'Y', 'Y', 'N');
      i = i + 1;
    end
    i = 1;
    while (i <= column_count) do
    begin
      insert into SYSFIELD (TABLENAME, FIELDNAME, FIELDALIAS, FIELDTYPE, FIELDLENGTH, FIELDSCALE,
                            FIELDENTRYRULE, SELECTABLE, SEARCHABLE, SORTABLE, NULLABLE, SYSTEM)
        values (:table_name, 'UDN' || :i, 'User Number ' || :i, 'NUMERIC', 20, 0,
                'E', 'Y', 'Y', 'Y', 'Y', 'N');
      i = i + 1;
    end
    i = 1;
    while (i <= column_count) do
    begin
      insert into SYSFIELD (TABLENAME, FIELDNAME, FIELDALIAS, FIELDTYPE, FIELDLENGTH, FIELDSCALE,
                            FIELDENTRYRULE, SELECTABLE, SEARCHABLE, SORTABLE, NULLABLE, SYSTEM)
        values (:table_name, 'UDD' || :i, 'User Date ' || :i, 'DATE', 10, 0,
                'E', 'Y', 'Y', 'Y', 'Y', 'N');
      i = i + 1;
    end
  end
end^

SET TERM ; ^
commit;
