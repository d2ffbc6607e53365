-- The options row. QV_OPTIONS has no key: the program reads its first row and
-- updates every row at once, so the table must hold exactly one. A new
-- database starts with that row (a full web export next: the export-since date
-- is the blank date; no export folder yet: "n/a"), and the database refuses a
-- second row, also one inserted by plain SQL or by another connection.
create exception QV_OPTIONS_ONE_ROW 'QV_OPTIONS holds one row only; update it instead of inserting another.';

-- The expression is the same for every row, so a second row is a duplicate of
-- the first in this index; unlike a trigger's look-up, the index also stops two
-- connections that insert at the same time.
create unique index QV_OPTIONS_ONE_ROW on QV_OPTIONS computed by (0);

SET TERM ^ ;

create trigger QV_OPTIONS_ONE_ROW for QV_OPTIONS
active before insert position 0
as
begin
  if (exists(select 1 from QV_OPTIONS)) then
    exception QV_OPTIONS_ONE_ROW;
end^

SET TERM ; ^

insert into QV_OPTIONS (ORGANIZATION_NAME, PRIMARY_CONTACT, TITLE, ADDRESS1, ADDRESS2, CITY,
                        STATEPROV, ZIPCODE, AUTOINCREMENTDEED, DEEDNUMBERFORMAT,
                        AUTOASSIGNOCCUPANTLVL, OCCUPANTLEVELCAPTION, EXPORTSINCEDATE,
                        WEBEXPORTPATH, IMAGECOPYMODE, DOCCOPYMODE, GIS_URL,
                        GIS_DEFAULT_HIGHLIGHT_COLOR, GIS_BUBBLE_INFO, GIS_DEFAULT_LABEL,
                        DEFAULTTOPRIMARY, GRAVE_SEARCH_BY, REQUIREDEEDNBR_YN, DEFAULT_ADDRESSYN,
                        DEFAULT_CITY, DEFAULT_STATE, DEFAULT_ZIPCODE, ASSIGN_DATE_ON_ADDYN,
                        ASSIGN_DATE_ON_STATCHANGEYN, PHONENBR, FAXNBR, DEFAULT_GRAVE_STATUS,
                        AUTO_CORRECT_CASE, ESRI_MAPS_FOLDER, INTERMENT_FORMAT,
                        NEXT_INTERMENT_NUMBER, INTERMENT_USE, DEFAULT_WEB_EXPORT_YN,
                        OSTRELLA_CUSTOMER_ID, REQUIRED_BG_COLOR, ALERT_BG_COLOR,
                        SKIP_WITH_NO_RULESYN, IMAGE_DEFAULT_FULLSIZE_YN, IMAGE_DEFAULT_BESTFIT_YN,
                        SHOWEMERFORYN, ESRI_VERSION_NUMBER, DEFAULT_TITLEYN)
  values ('n/a', 'n/a', 'n/a', 'n/a', 'n/a', 'n/a',
          'n/a', 'n/a', 'n', 'n/a',
          'y', '', date '0100-01-01',
          'n/a', 'C', 'L', 'n/a',
          'FF0000', '1,2,8', 1,
          'n', 'O', 'n', 'n',
          '', '', '', 'n',
          'n', '', '', 0,
          'n', '', '#',
          null, 'g', 'n',
          null, 0, 0,
          'n', 'n', 'n',
          'n', '10.1', 'n');
commit;
