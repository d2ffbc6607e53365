/* The seed rows of a new metadata database: the one row of operating-system
   options and the folder row of the suite-less services. The words between
   "@" are filled in by scripts/make-metadata-database (folders end with "/").
   The administrator password is never stored here: the column holds "*", and
   the password lives in a file that only its owner can read. */
insert into OS_OPTIONS (PATH_SEPARATOR, FOLDER_SEPARATOR, EOL_USES_CR, EOL_USES_LF,
  COMMON_DOCS_FOLDER, COMMON_APPDATA_FOLDER, FIREBIRD_HOME_FOLDER,
  FIREBIRD_SYSDBA_PASSWORD, TAG_PROPERTY)
values (':', '/', 'n', 'y', '@COMMON_DOCS@', '@COMMON_APPDATA@', '@FIREBIRD_HOME@', '*', 'tag');

insert into DB_FOLDERS (FOLDER_SUITE, DEFAULT_ALIAS_FOLDER, DEFAULT_ARCHIVES_FOLDER,
  UPDATES_FOLDER, REPORTS_FOLDER)
values ('', '@COMMON_APPDATA@kestal/firebird/', '@COMMON_APPDATA@kestal/firebird/archives/',
  '@COMMON_APPDATA@kestal/updates/', '@COMMON_APPDATA@kestal/firebird/reports/');
