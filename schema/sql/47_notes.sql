-- CODE_UPPER_DN of a note is the upper-cased code of its category, for the
-- note lists and reports that sort on it. The store writes what the row holds
-- (an empty text for a new note), so the database derives the column on every
-- insert and update of a note and follows a category's code when it changes.
SET TERM ^ ;

create trigger QV_NOTES_CATEGORY_CODE for QV_NOTES
active before insert or update position 10
as
begin
  new.CODE_UPPER_DN = coalesce((select upper(c.CODE) from QV_NOTE_CATEGORIES c
                                 where c.QV_CATEGORY_ID = new.QV_CATEGORY_ID), '');
end^

create trigger QV_NOTE_CATEGORIES_CODE for QV_NOTE_CATEGORIES
active after update position 10
as
begin
  if (new.CODE is distinct from old.CODE
      or new.QV_CATEGORY_ID is distinct from old.QV_CATEGORY_ID) then
    update QV_NOTES set CODE_UPPER_DN = upper(new.CODE)
     where QV_CATEGORY_ID = new.QV_CATEGORY_ID;
end^

SET TERM ; ^
commit;
