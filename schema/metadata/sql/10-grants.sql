-- Every program of the suite reaches the metadata database through one
-- login, the metadata login (user "kestal_metadata"): its services read and
-- write the aliases, archives, folders and options there on behalf of the
-- desk's own user. Only that login gets the tables; PUBLIC, and with it every
-- other user of the server, gets nothing, so that a user who logs in to the
-- server directly can neither read nor rewrite the database paths. The
-- database owner and the server's administrators keep their own rights.
grant select, insert, update, delete on APP_OPTIONS to KESTAL_METADATA;
grant select, insert, update, delete on DB_ALIASES to KESTAL_METADATA;
grant select, insert, update, delete on DB_ARCHIVES to KESTAL_METADATA;
grant select, insert, update, delete on DB_FOLDERS to KESTAL_METADATA;
grant select, insert, update, delete on OS_OPTIONS to KESTAL_METADATA;
grant select, insert, update, delete on USER_OPTIONS to KESTAL_METADATA;
