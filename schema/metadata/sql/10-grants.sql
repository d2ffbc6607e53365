-- Every user of the suite's applications reads and writes the metadata tables.
grant select, insert, update, delete on APP_OPTIONS to public;
grant select, insert, update, delete on DB_ALIASES to public;
grant select, insert, update, delete on DB_ARCHIVES to public;
grant select, insert, update, delete on DB_FOLDERS to public;
grant select, insert, update, delete on OS_OPTIONS to public;
grant select, insert, update, delete on USER_OPTIONS to public;
