-- Insert-or-replace for the web tables.
--
-- The export script writes plain insert lines: an incremental export inserts
-- a changed row again without deleting the copy the web already has, and the
-- deed section writes a deed once for every grave that holds it. A BEFORE
-- INSERT trigger with this function removes the row that has the new row's key
-- (the trigger's arguments name the key columns), so the last line wins.
create or replace function web_replace_row() returns trigger
language plpgsql as $$
declare
  condition text := '';
  key_column text;
begin
  foreach key_column in array TG_ARGV loop
    if condition <> '' then
      condition := condition || ' and ';
    end if;
    condition := condition || format('%I = ($1).%I', key_column, key_column);
  end loop;
  execute format('delete from %I.%I where %s', TG_TABLE_SCHEMA, TG_TABLE_NAME, condition)
    using NEW;
  return NEW;
end
$$;
