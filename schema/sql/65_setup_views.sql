-- The cemetery setup views; columns ending in _UPPER are upper-case copies for
-- case-insensitive search.

-- The cemetery list: one row per cemetery, with its primary contact's name and
-- whether image links of the cemetery's image code exist ("y" or "n").
create view QV_LIST_CEMCF (
  CODE, NAME, COUNTY, LOCALUNIT, DATEESTABLISHED, DATEESTABLISHEDEST, NBRPLOTS, ACREAGE,
  LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME, ISPRIMARYCEMETERY, PRIMARYCONTACT,
  WEBSITE, ISACTIVE, PHONENBR, PHONEEXTENSION, FAXNBR, LAST_NAME, FIRST_NAME, SUFFIX, NAME_UPPER,
  IMGCODE, ANYIMAGES
) as
select
  c.CODE, c.NAME, c.COUNTY, c.LOCALUNIT, c.DATEESTABLISHED, c.DATEESTABLISHEDEST, c.NBRPLOTS,
  c.ACREAGE, c.LEVEL1NAME, c.LEVEL2NAME, c.LEVEL3NAME, c.LEVEL4NAME, c.LEVEL5NAME,
  c.ISPRIMARYCEMETERY, c.PRIMARYCONTACT, c.WEBSITE, c.ISACTIVE, c.PHONENBR, c.PHONEEXTENSION,
  c.FAXNBR, cast(pc.LAST_NAME as QV_ALL_NAMES), cast(pc.FIRST_NAME as QV_ALL_NAMES),
  cast(pc.SUFFIX as QV_ALL_SUFFIX), cast(upper(c.NAME) as QV_ALL_DESCRIPTION), c.IMGCODE,
  cast(iif(exists(select 1 from CEMIMAGE i
                   where i.IMGCEMCODE = c.CODE and i.IMGCODE = c.IMGCODE and c.IMGCODE > 0)
           or exists(select 1 from CEMQVIMG q
                      where q.IMGCEMCODE = c.CODE and q.IMGCODE = c.IMGCODE and c.IMGCODE > 0),
           'y', 'n') as QV_LIST_CEMCF_ANYIMAGES)
  from CEMCF c
  left join QV_CONTACTS pc on pc.CONTACT_ID = c.PRIMARYCONTACT;

-- The cemeteries for the map side and the cemetery name lists: every
-- cemetery, one row each, whether or not map layers are assigned to it yet.
create view CEMCF_WITH_GIS_MAP (
  NAME, CODE, LEVEL1NAME
) as
select c.NAME, c.CODE, c.LEVEL1NAME
  from CEMCF c;

-- The employee list.
create view QV_LIST_CEMEMPLY (
  EMPNBR, EMPLNAME, EMPFNAME, EMPSUFFIX, EMPPOSITION, CONTACTPHONENBR, CONTACTEXTENSION,
  EMPLNAME_UPPER, EMPFNAME_UPPER, EMPSUFFIX_UPPER
) as
select
  e.EMPNBR, e.EMPLNAME, e.EMPFNAME, e.EMPSUFFIX, e.EMPPOSITION, e.CONTACTPHONENBR,
  e.CONTACTEXTENSION, cast(upper(e.EMPLNAME) as QV_ALL_NAMES),
  cast(upper(e.EMPFNAME) as QV_ALL_NAMES), cast(upper(e.EMPSUFFIX) as QV_ALL_SUFFIX)
  from CEMEMPLY e;

-- The descriptions of grave location values, with the cemetery's name and the
-- cemetery's name of the described level (LEVEL1NAME .. LEVEL5NAME).
create view QV_LIST_CEMPLOT_LEVEL_DESCRS (
  DESCR_ID, CODE, GRAVE_LEVEL, GRAVE_VALUE, DESCR, NAME, LEVEL_DESCR
) as
select
  d.DESCR_ID, d.CODE, d.GRAVE_LEVEL, d.GRAVE_VALUE, d.DESCR, cast(c.NAME as QV_ALL_DESCRIPTION),
  cast(case d.GRAVE_LEVEL
         when 1 then c.LEVEL1NAME
         when 2 then c.LEVEL2NAME
         when 3 then c.LEVEL3NAME
         when 4 then c.LEVEL4NAME
         when 5 then c.LEVEL5NAME
       end as varchar(12))
  from QV_CEMPLOT_LEVEL_DESCRS d
  left join CEMCF c on c.CODE = d.CODE;
