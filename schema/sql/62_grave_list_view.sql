-- The grave list: one row per grave of CEMPLOT. The names of the coded values
-- (status, site type, legacy map), the deed's certificate number, the owners',
-- occupants' and reserved contacts' names and the alert count are taken from
-- their own tables, so the list is current whatever wrote them. A name list
-- holds "Last, First" per person, joined by "; " (cut at 4000 characters).
-- Columns ending in _UPPER are upper-case copies for case-insensitive search.
create view QV_LIST_CEMPLOT (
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
  x.CODE, x.LEVEL1, x.LEVEL2, x.LEVEL3, x.LEVEL4, x.LEVEL5,
  cast(d.CERTIFICATENBR as VX4_ALPHA16), x.STATUSCODE,
  cast(s.STATUSNAME as QV_ALL_DESCRIPTION), cast(upper(s.STATUSNAME) as QV_ALL_DESCRIPTION),
  x.OWNERNAMES, x.OCCNAMES, cast(m.MAPTITLE as VX4_ALPHA36),
  cast(upper(x.OWNERNAMES) as varchar(4000)), cast(upper(x.OCCNAMES) as varchar(4000)),
  x.DATEOFSTATUS, x.SITETYPECODE, cast(upper(d.CERTIFICATENBR) as VX4_ALPHA16),
  x.PURCHASEPLANCODE, x.MEMCOMPANYCODE, x.PERPETUALCARECODE, x.MEMTYPECODE,
  cast(upper(x.MEMMANUFACTURER) as VX4_ALPHA20), cast(upper(x.MEMMATERIAL) as VX4_ALPHA20),
  x.MEMDATEPLACED, x.OCCIDNBR, x.DEEDNBR, x.XCOORDINATE, x.YCOORDINATE, x.MAPCODE,
  x.UDA1, x.UDA2, x.UDA3, x.UDA4, x.UDN1, x.UDN2, x.UDN3, x.UDN4,
  x.UDD1, x.UDD2, x.UDD3, x.UDD4, x.UDD1EST, x.UDD2EST, x.UDD3EST, x.UDD4EST,
  cast(t.SITETYPENAME as QV_ALL_DESCRIPTION), cast(upper(t.SITETYPENAME) as QV_ALL_DESCRIPTION),
  x.IMGCODE, x.ATTACHMENTS_YN,
  x.RESERVED_NAMES, cast(upper(x.RESERVED_NAMES) as varchar(4000)),
  x.PLOT_ID, x.SQFT,
  (select count(*) from QV_NOTES n where n.PLOT_ID = x.PLOT_ID and n.ALERT_YN = 'y')
  from (
    select p.*,
      cast(substring((select list(trim(coalesce(c.LAST_NAME, '')
                                       || iif(coalesce(c.FIRST_NAME, '') = '', '', ', ' || c.FIRST_NAME)), '; ')
                        from QV_CONTACTS_DEEDS cd
                        join QV_CONTACTS c on c.CONTACT_ID = cd.CONTACT_ID
                       where cd.DEEDCEMCODE = p.CODE and cd.DEEDNBR = p.DEEDNBR
                         and cd.ISOWNER = 'Y') from 1 for 4000) as varchar(4000)) as OWNERNAMES,
      cast(substring((select list(trim(coalesce(o.OCCLNAME, '')
                                       || iif(coalesce(o.OCCFNAME, '') = '', '', ', ' || o.OCCFNAME)), '; ')
                        from CEMOCC o
                       where o.OCCCEMCODE = p.CODE and o.OCCIDNBR = p.OCCIDNBR) from 1 for 4000)
           as varchar(4000)) as OCCNAMES,
      cast(substring((select list(trim(coalesce(c.LAST_NAME, '')
                                       || iif(coalesce(c.FIRST_NAME, '') = '', '', ', ' || c.FIRST_NAME)), '; ')
                        from QV_PLOT_RESERVED_CONTACTS r
                        join QV_CONTACTS c on c.CONTACT_ID = r.CONTACT_ID
                       where r.LEVEL1 = p.LEVEL1 and r.LEVEL2 = p.LEVEL2 and r.LEVEL3 = p.LEVEL3
                         and r.LEVEL4 = p.LEVEL4 and r.LEVEL5 = p.LEVEL5) from 1 for 4000)
           as varchar(4000)) as RESERVED_NAMES
      from CEMPLOT p
  ) x
  left join CEMDEED d on d.DEEDCEMCODE = x.CODE and d.DEEDNBR = x.DEEDNBR
  left join CEMSTAT s on s.STATUSCODE = x.STATUSCODE
  left join CEMSTYPE t on t.SITETYPECODE = x.SITETYPECODE
  left join CEMMAP m on m.MAPCODE = x.MAPCODE;
