-- Procedures of the contact tables that the occupant-assignment operation
-- runs for one contact when that contact becomes an occupant. They change the
-- rows on the server only; the data store's caches are not touched.
SET TERM ^ ;

-- Removes the contact as an interested party of every occupant: deletes all
-- of its caretaker rows.
create procedure QV_REMOVE_CARETAKERS_EXEC (CONTACT_ID integer)
as
begin
  delete from QV_CARETAKERS where CONTACT_ID = :CONTACT_ID;
end^

-- Makes every service item set up for the contact inactive (ACTIVE_YN 'n');
-- the rows themselves are kept.
create procedure QV_UPDATE_SERVICEITEMS_EXEC (CONTACT_ID integer)
as
begin
  update QV_CONTACT_SERVICE_ITEMS set ACTIVE_YN = 'n' where CONTACT_ID = :CONTACT_ID;
end^

SET TERM ; ^
