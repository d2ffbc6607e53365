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

/* The application's report choices, which a new user starts with (the
   option sync copies a layout section into a user's options when the user
   has none of it): the shipped reports on the Reports tab of the overview
   and of each workspace, as paths below the reports root folder. */
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TCEMOverviewForm', 'Reports1', 'standard/Journals/Sales Journal.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TCEMOverviewForm', 'Reports2', 'standard/Journals/Cash Journal.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TCEMOverviewForm', 'Reports3', 'standard/Setup/Cemetery Setup.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TCEMOverviewForm', 'Reports4', 'standard/Graves/GrvReport/Grave Census.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TQVMGWForm', 'Reports1', 'standard/Graves/Grave Card.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TQVMGWForm', 'Reports2', 'standard/Graves/GrvReport/Grave List.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TQVMGWForm', 'Reports3', 'standard/Graves/GrvReport/Grave Census.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TQVMGWForm', 'Reports4', 'standard/Graves/GrvReport/Graves by Owner.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TQVMGWForm', 'Reports5', 'standard/Graves/GrvReport/Grave Sales Figures.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TQVMCWForm', 'Reports1', 'standard/Contacts/Address Book.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TQVMCWForm', 'Reports2', 'standard/Contacts/Contact Service Items.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TQVMCWForm', 'Reports3', 'standard/Contacts/Duplicate Contacts.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TQVMCWForm', 'Reports4', 'standard/Contacts/Service Invoice.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TQVMOWForm', 'Reports1', 'standard/Occupants/Occupant List.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TQVMOWForm', 'Reports2', 'standard/Occupants/Graves Sharing an Occupant Number.rtm');
insert into APP_OPTIONS (OPT_SUITE, OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE)
values ('', '', 'TQVMOWForm', 'Reports3', 'standard/Occupants/Orphaned Occupants.rtm');
