-- A grave names its map by its cemetery and the map's number within that
-- cemetery. The grave list view once joined the maps by the number alone, so
-- a grave was listed once for every cemetery that has a map of that number.
-- Databases made before the view was mended get it here; a new database
-- defines the same view twice, which changes nothing.

create or alter view QV_LIST_CEMPLOT (
  CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, CERTIFICATENBR_DN, STATUSCODE, STATUSNAME,
  STATUSNAME_UPPER, OWNERNAMES, OCCNAMES, MAPTITLE, OWNERNAMES_UPPER, OCCNAMES_UPPER,
  DATEOFSTATUS, SITETYPECODE, CERTIFICATENBR_UPPER_DN, PURCHASEPLANCODE, MEMCOMPANYCODE,
  PERPETUALCARECODE, MEMTYPECODE, MEMMANUFACTURER_UPPER, MEMMATERIAL_UPPER, MEMDATEPLACED,
  OCCIDNBR, DEEDNBR, XCOORDINATE, YCOORDINATE, MAPCODE, UDA1, UDA2, UDA3, UDA4, UDN1, UDN2,
  UDN3, UDN4, UDD1, UDD2, UDD3, UDD4, UDD1EST, UDD2EST, UDD3EST, UDD4EST, SITETYPENAME,
  SITETYPENAME_UPPER, IMGCODE, ATTACHMENTS_YN, RESERVED_NAMES_DN, RESERVED_NAMES_UPPER_DN,
  PLOT_ID, SQFT, ALERT_COUNT
) as
select
  p.CODE, p.LEVEL1, p.LEVEL2, p.LEVEL3, p.LEVEL4, p.LEVEL5,
  cast(d.CERTIFICATENBR as VX4_ALPHA16), p.STATUSCODE,
  cast(s.STATUSNAME as QV_ALL_DESCRIPTION), cast(upper(s.STATUSNAME) as QV_ALL_DESCRIPTION),
  cast(substring((select list(trim(coalesce(c.LAST_NAME, '')
                                   || iif(coalesce(c.FIRST_NAME, '') = '', '', ', ' || c.FIRST_NAME)), '; ')
                    from QV_CONTACTS_DEEDS cd
                    join QV_CONTACTS c on c.CONTACT_ID = cd.CONTACT_ID
                   where cd.DEEDCEMCODE = p.CODE and cd.DEEDNBR = p.DEEDNBR
                     and cd.ISOWNER = 'Y') from 1 for 4000) as varchar(4000)),
  cast(substring((select list(trim(coalesce(o.OCCLNAME, '')
                                   || iif(coalesce(o.OCCFNAME, '') = '', '', ', ' || o.OCCFNAME)), '; ')
                    from CEMOCC o
                   where o.OCCCEMCODE = p.CODE and o.OCCIDNBR = p.OCCIDNBR) from 1 for 4000)
       as varchar(4000)),
  cast(m.MAPTITLE as VX4_ALPHA36),
  p.OWNERNAMES_LIST_UPPER, p.OCCNAMES_LIST_UPPER,
  p.DATEOFSTATUS, p.SITETYPECODE, cast(upper(d.CERTIFICATENBR) as VX4_ALPHA16),
  p.PURCHASEPLANCODE, p.MEMCOMPANYCODE, p.PERPETUALCARECODE, p.MEMTYPECODE,
  cast(upper(p.MEMMANUFACTURER) as VX4_ALPHA20), cast(upper(p.MEMMATERIAL) as VX4_ALPHA20),
  p.MEMDATEPLACED, p.OCCIDNBR, p.DEEDNBR, p.XCOORDINATE, p.YCOORDINATE, p.MAPCODE,
  p.UDA1, p.UDA2, p.UDA3, p.UDA4, p.UDN1, p.UDN2, p.UDN3, p.UDN4,
  p.UDD1, p.UDD2, p.UDD3, p.UDD4, p.UDD1EST, p.UDD2EST, p.UDD3EST, p.UDD4EST,
  cast(t.SITETYPENAME as QV_ALL_DESCRIPTION), cast(upper(t.SITETYPENAME) as QV_ALL_DESCRIPTION),
  p.IMGCODE, p.ATTACHMENTS_YN,
  cast(substring((select list(trim(coalesce(c.LAST_NAME, '')
                                   || iif(coalesce(c.FIRST_NAME, '') = '', '', ', ' || c.FIRST_NAME)), '; ')
                    from QV_PLOT_RESERVED_CONTACTS r
                    join QV_CONTACTS c on c.CONTACT_ID = r.CONTACT_ID
                   where r.LEVEL1 = p.LEVEL1 and r.LEVEL2 = p.LEVEL2 and r.LEVEL3 = p.LEVEL3
                     and r.LEVEL4 = p.LEVEL4 and r.LEVEL5 = p.LEVEL5) from 1 for 4000)
       as varchar(4000)),
  p.RESERVED_NAMES_LIST_UPPER,
  p.PLOT_ID, p.SQFT,
  (select count(*) from QV_NOTES n where n.PLOT_ID = p.PLOT_ID and n.ALERT_YN = 'y')
  from CEMPLOT p
  left join CEMDEED d on d.DEEDCEMCODE = p.CODE and d.DEEDNBR = p.DEEDNBR
  left join CEMSTAT s on s.STATUSCODE = p.STATUSCODE
  left join CEMSTYPE t on t.SITETYPECODE = p.SITETYPECODE
  left join CEMMAP m on m.MAPCEMCODE = p.CODE and m.MAPCODE = p.MAPCODE;
