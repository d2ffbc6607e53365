-- The event log's keys. The logger adds its rows with ENTRY_ID 0 (or NULL)
-- and leaves the key to the database, so that rows left waiting after a failed
-- save and written together later each get a key of their own.
SET TERM ^ ;

create trigger SY_EVT_ENTRIES_KEY for SY_EVT_ENTRIES
active before insert position 0
as
begin
  if (new.ENTRY_ID is null or new.ENTRY_ID = 0) then
    new.ENTRY_ID = gen_id(sy_evt_entry_ids, 1);
end^

SET TERM ; ^

-- The record kinds that required-field rules apply to. The business objects
-- name them by these keys (1 grave, 2 contact, 3 occupant); object names
-- added later draw their keys from the generator, which therefore starts
-- after them.
insert into SY_REQUIRED_OBJECT_NAMES (OBJECT_ID, OBJECT_NAME, OBJECT_ALIAS)
  values (1, 'Grave', 'Grave');
insert into SY_REQUIRED_OBJECT_NAMES (OBJECT_ID, OBJECT_NAME, OBJECT_ALIAS)
  values (2, 'Contact', 'Contact');
insert into SY_REQUIRED_OBJECT_NAMES (OBJECT_ID, OBJECT_NAME, OBJECT_ALIAS)
  values (3, 'Occupant', 'Occupant');
set generator sy_required_object_name_ids to 3;
commit;
