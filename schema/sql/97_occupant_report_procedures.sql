-- The procedures of the occupant reports: the occupants list with its detail
-- rows, orphaned occupants and graves that share their occupants.

SET TERM ^ ;

-- The occupants a report selects. WHERESQL and JOINSQL are the selection the
-- report's search criteria wrote over CEMOCC (join text first, then the
-- condition, which may be empty): running them is what the report is for,
-- with the rights of the connected user. COUNTONLYYN 'Y' or 'y' answers one
-- row with NBROFRECORDS only; otherwise one row per occupant, each once even
-- when the join matches it more than once. The grave's levels come from the
-- grave when it exists (packed, as stored) and from the occupant's copies
-- when it does not.
create procedure QV_RPT_CEMOCC_EXEC (COUNTONLYYN varchar(1), WHERESQL varchar(8000),
                                    JOINSQL varchar(8000))
returns (NBROFRECORDS integer, OCCCEMCODE varchar(10), OCCIDNBR integer, OCCLEVEL integer,
         OCCUPANT_ID integer, OCCLNAME varchar(60), OCCFNAME varchar(60), SUFFIX varchar(10),
         OCCTITLE varchar(20), SORTNAME varchar(200), OCCLNAME_UPPER varchar(60),
         OCCFNAME_UPPER varchar(60), OCCLEVELDESCRIPTION varchar(10), INTERMENT varchar(10),
         SEX varchar(1), AGE varchar(36), OCCDOB date, OCCDOBEST varchar(1), OCCDOD date,
         OCCDODEST varchar(1), OCCDATEOFBURIAL date, OCCDATEOFBURIALEST varchar(1),
         OCCPLACEOFBIRTH varchar(48), OCCBIRTHSTATE varchar(6), OCCPLACEOFDEATH varchar(48),
         OCCCAUSEOFDEATH varchar(48), OCCRELATIONTOOWNER varchar(36), OCCRESIDENT varchar(1),
         OCCVETERAN varchar(1), OCCINDEGENT varchar(1), SERVICEBRANCHCODE integer,
         SERVICEBRANCHNAME varchar(60), OCCERA varchar(36), OCCSEXTON varchar(36),
         BURIALTYPECODE integer, BURIALTYPENAME varchar(60), CVTYPENAME varchar(60),
         FUNERALHOMENAME varchar(60), FAITHESTNAME varchar(60), ETHNICBGNAME varchar(60),
         OCCDEATHCERTNBR varchar(16), OCCBURIALPERMITNBR varchar(16),
         OCCTRANSPERMITNBR varchar(16), CERTIFICATENBR varchar(16), DEEDNBR varchar(16),
         CEMETERYNAME varchar(60), OCCLEVEL1DN varchar(12), OCCLEVEL2DN varchar(13),
         OCCLEVEL3DN varchar(13), OCCLEVEL4DN varchar(13), OCCLEVEL5DN varchar(13),
         OCCLEVEL2DNPACKED varchar(13), OCCLEVEL3DNPACKED varchar(13),
         OCCLEVEL4DNPACKED varchar(13), OCCLEVEL5DNPACKED varchar(13),
         UDA1 varchar(60), UDA2 varchar(60), UDA3 varchar(60), UDA4 varchar(60),
         UDA5 varchar(60), UDA6 varchar(60), UDA7 varchar(60), UDA8 varchar(60),
         UDN1 varchar(20), UDN2 varchar(20), UDN3 varchar(20), UDN4 varchar(20),
         UDN5 varchar(20), UDN6 varchar(20), UDN7 varchar(20), UDN8 varchar(20),
         UDD1 date, UDD2 date, UDD3 date, UDD4 date, UDD5 date, UDD6 date, UDD7 date, UDD8 date,
         LOCATION varchar(80))
as
declare variable SELECTION varchar(16400);
declare variable LEVELUNP varchar(13);
begin
  SELECTION = 'select distinct CEMOCC.OCCCEMCODE, CEMOCC.OCCIDNBR, CEMOCC.OCCLEVEL from CEMOCC ' ||
              coalesce(JOINSQL, '') ||
              iif(trim(coalesce(WHERESQL, '')) = '', '', ' where ' || WHERESQL);
  if (upper(COUNTONLYYN) = 'Y') then
  begin
    execute statement 'select count(*) from (' || SELECTION || ')' into :NBROFRECORDS;
    suspend;
    exit;
  end
  for execute statement SELECTION || ' order by 1, 2, 3' into :OCCCEMCODE, :OCCIDNBR, :OCCLEVEL
  do
  begin
    select o.OCCUPANT_ID, o.OCCLNAME, o.OCCFNAME, o.SUFFIX, o.OCCTITLE,
           trim(coalesce(o.OCCLNAME, '')) || iif(trim(coalesce(o.OCCFNAME, '')) = '', '', ', ' || trim(o.OCCFNAME)),
           o.OCCLNAME_UPPER, o.OCCFNAME_UPPER, o.OCCLEVELDESCRIPTION, o.INTERMENT, o.SEX, o.AGE,
           o.OCCDOB, o.OCCDOBEST, o.OCCDOD, o.OCCDODEST, o.OCCDATEOFBURIAL, o.OCCDATEOFBURIALEST,
           o.OCCPLACEOFBIRTH, o.OCCBIRTHSTATE, o.OCCPLACEOFDEATH, o.OCCCAUSEOFDEATH,
           o.OCCRELATIONTOOWNER, o.OCCRESIDENT, o.OCCVETERAN, o.OCCINDEGENT, o.SERVICEBRANCHCODE,
           coalesce(sb.SERVICEBRANCHNAME, ''), o.OCCERA, o.OCCSEXTON, o.BURIALTYPECODE,
           bt.BURIALTYPENAME, cv.CVTYPENAME, fh.NAME, fa.NAME, eb.ETHNICBGNAME,
           o.OCCDEATHCERTNBR, o.OCCBURIALPERMITNBR, o.OCCTRANSPERMITNBR,
           coalesce(d.CERTIFICATENBR, o.CEMOCCCERTIFICATENBR_DN), p.DEEDNBR, cf.NAME,
           coalesce(p.LEVEL1, o.CEMOCCLEVEL1_DN), coalesce(p.LEVEL2, o.CEMOCCLEVEL2_DN),
           coalesce(p.LEVEL3, o.CEMOCCLEVEL3_DN), coalesce(p.LEVEL4, o.CEMOCCLEVEL4_DN),
           coalesce(p.LEVEL5, o.CEMOCCLEVEL5_DN),
           o.UDA1, o.UDA2, o.UDA3, o.UDA4, o.UDA5, o.UDA6, o.UDA7, o.UDA8,
           o.UDN1, o.UDN2, o.UDN3, o.UDN4, o.UDN5, o.UDN6, o.UDN7, o.UDN8,
           o.UDD1, o.UDD2, o.UDD3, o.UDD4, o.UDD5, o.UDD6, o.UDD7, o.UDD8
      from CEMOCC o
      left join CEMPLOT p on p.CODE = o.OCCCEMCODE and p.OCCIDNBR = o.OCCIDNBR
      left join CEMDEED d on d.DEEDCEMCODE = p.CODE and d.DEEDNBR = p.DEEDNBR
      left join CEMCF cf on cf.CODE = o.OCCCEMCODE
      left join CEMSBRCH sb on sb.SERVICEBRANCHCODE = o.SERVICEBRANCHCODE
      left join CEMBRLTP bt on bt.BURIALTYPECODE = o.BURIALTYPECODE
      left join CEMCVTP cv on cv.CVTYPECODE = o.CVTYPECODE
      left join CEMFNRL fh on fh.FUNERALHOMECODE = o.FUNERALHOMECODE
      left join CEMFAITH fa on fa.FAITHESTCODE = o.FAITHESTCODE
      left join CEMETHBG eb on eb.ETHNICBGCODE = o.ETHNICBGCODE
     where o.OCCCEMCODE = :OCCCEMCODE and o.OCCIDNBR = :OCCIDNBR and o.OCCLEVEL = :OCCLEVEL
      rows 1
      into :OCCUPANT_ID, :OCCLNAME, :OCCFNAME, :SUFFIX, :OCCTITLE, :SORTNAME, :OCCLNAME_UPPER,
           :OCCFNAME_UPPER, :OCCLEVELDESCRIPTION, :INTERMENT, :SEX, :AGE, :OCCDOB, :OCCDOBEST,
           :OCCDOD, :OCCDODEST, :OCCDATEOFBURIAL, :OCCDATEOFBURIALEST, :OCCPLACEOFBIRTH,
           :OCCBIRTHSTATE, :OCCPLACEOFDEATH, :OCCCAUSEOFDEATH, :OCCRELATIONTOOWNER, :OCCRESIDENT,
           :OCCVETERAN, :OCCINDEGENT, :SERVICEBRANCHCODE, :SERVICEBRANCHNAME, :OCCERA, :OCCSEXTON,
           :BURIALTYPECODE, :BURIALTYPENAME, :CVTYPENAME, :FUNERALHOMENAME, :FAITHESTNAME,
           :ETHNICBGNAME, :OCCDEATHCERTNBR, :OCCBURIALPERMITNBR, :OCCTRANSPERMITNBR,
           :CERTIFICATENBR, :DEEDNBR, :CEMETERYNAME, :OCCLEVEL1DN, :OCCLEVEL2DN, :OCCLEVEL3DN,
           :OCCLEVEL4DN, :OCCLEVEL5DN,
           :UDA1, :UDA2, :UDA3, :UDA4, :UDA5, :UDA6, :UDA7, :UDA8,
           :UDN1, :UDN2, :UDN3, :UDN4, :UDN5, :UDN6, :UDN7, :UDN8,
           :UDD1, :UDD2, :UDD3, :UDD4, :UDD5, :UDD6, :UDD7, :UDD8;
    OCCLEVEL2DNPACKED = OCCLEVEL2DN;
    OCCLEVEL3DNPACKED = OCCLEVEL3DN;
    OCCLEVEL4DNPACKED = OCCLEVEL4DN;
    OCCLEVEL5DNPACKED = OCCLEVEL5DN;
    -- The blank date of the old ledger prints as no date.
    if (OCCDOB = date '0100-01-01') then OCCDOB = null;
    if (OCCDOD = date '0100-01-01') then OCCDOD = null;
    if (OCCDATEOFBURIAL = date '0100-01-01') then OCCDATEOFBURIAL = null;
    -- The grave as people read it: the first level, then the unpacked others.
    LOCATION = trim(coalesce(OCCLEVEL1DN, ''));
    select ARESULT from STRING_UNPACKNA(:OCCLEVEL2DN) into :LEVELUNP;
    if (coalesce(LEVELUNP, '') <> '') then LOCATION = LOCATION || '-' || upper(LEVELUNP);
    select ARESULT from STRING_UNPACKNA(:OCCLEVEL3DN) into :LEVELUNP;
    if (coalesce(LEVELUNP, '') <> '') then LOCATION = LOCATION || '-' || upper(LEVELUNP);
    select ARESULT from STRING_UNPACKNA(:OCCLEVEL4DN) into :LEVELUNP;
    if (coalesce(LEVELUNP, '') <> '') then LOCATION = LOCATION || '-' || upper(LEVELUNP);
    select ARESULT from STRING_UNPACKNA(:OCCLEVEL5DN) into :LEVELUNP;
    if (coalesce(LEVELUNP, '') <> '') then LOCATION = LOCATION || '-' || upper(LEVELUNP);
    suspend;
  end
end^

-- The rest of an occupant's record for the occupants report: former
-- address, family and the long texts.
create procedure QV_RPT_CEMOCC2_EXEC (OCC_CEMCODE varchar(10), OCC_IDNBR integer, OCC_LEVEL integer)
returns (OCCFORMERNAME varchar(60), OCCFORMERNAMESUFFIX varchar(10), OCCFORMERADDR1 varchar(36),
         OCCFORMERADDR2 varchar(36), OCCFORMERCITY varchar(36), OCCFORMERSTATE varchar(6),
         OCCFORMERZIPCODE varchar(10), OCCMOTHERSMAIDENNAME varchar(60),
         OCCMOTHERSMOTHER varchar(60), OCCMOTHERSFATHER varchar(60), OCCFATHERSNAME varchar(60),
         OCCFATHERSMOTHER varchar(60), OCCFATHERSFATHER varchar(60), OCCSPOUSE varchar(60),
         OCCCHILDREN varchar(1024), OCCSIBLINGS varchar(1024), RELATIVES blob sub_type text,
         GENEALOGY_NOTES blob sub_type text, OPENING_COST numeric(18,4),
         CLOSING_COST numeric(18,4), CREMATION_DATE date, OSTRELURL varchar(1024))
as
begin
  for select OCCFORMERNAME, OCCFORMERNAMESUFFIX, OCCFORMERADDR1, OCCFORMERADDR2, OCCFORMERCITY,
             OCCFORMERSTATE, OCCFORMERZIPCODE, OCCMOTHERSMAIDENNAME, OCCMOTHERSMOTHER,
             OCCMOTHERSFATHER, OCCFATHERSNAME, OCCFATHERSMOTHER, OCCFATHERSFATHER, OCCSPOUSE,
             OCCCHILDREN, OCCSIBLINGS, RELATIVES, GENEALOGY_NOTES, OPENING_COST, CLOSING_COST,
             CREMATION_DATE, OSTRELURL
        from CEMOCC
       where OCCCEMCODE = :OCC_CEMCODE and OCCIDNBR = :OCC_IDNBR and OCCLEVEL = :OCC_LEVEL
      into :OCCFORMERNAME, :OCCFORMERNAMESUFFIX, :OCCFORMERADDR1, :OCCFORMERADDR2, :OCCFORMERCITY,
           :OCCFORMERSTATE, :OCCFORMERZIPCODE, :OCCMOTHERSMAIDENNAME, :OCCMOTHERSMOTHER,
           :OCCMOTHERSFATHER, :OCCFATHERSNAME, :OCCFATHERSMOTHER, :OCCFATHERSFATHER, :OCCSPOUSE,
           :OCCCHILDREN, :OCCSIBLINGS, :RELATIVES, :GENEALOGY_NOTES, :OPENING_COST, :CLOSING_COST,
           :CREMATION_DATE, :OSTRELURL
  do
    suspend;
end^

-- The web links recorded for an occupant.
create procedure QV_RPT_OCCUPANT_LINKS (OCC_CEMCODE varchar(10), OCC_IDNBR integer, OCC_LEVEL integer)
returns (LINK_ID integer, LINK_CAPTION varchar(255), LINK_URL varchar(1024))
as
begin
  for select LINK_ID, LINK_CAPTION, LINK_URL
        from QV_OCCUPANT_LINKS
       where OCCCEMCODE = :OCC_CEMCODE and OCCIDNBR = :OCC_IDNBR and OCCLEVEL = :OCC_LEVEL
       order by LINK_ID
      into :LINK_ID, :LINK_CAPTION, :LINK_URL
  do
    suspend;
end^

-- The descriptions of a grave's second and third levels (a section and a
-- lot, say) in the cemetery whose graves carry LEVEL1. Always one row; a
-- level without a description gives an empty text.
create procedure QV_RPT_INFO_FOR_LEVELS (GRAVE_LEVEL1 varchar(12), GRAVE_LEVEL2 varchar(13),
                                        GRAVE_LEVEL3 varchar(13))
returns (CODE varchar(10), CEMETERYNAME varchar(60), LEVEL2NAME varchar(12),
         LEVEL3NAME varchar(12), LEVEL2DESCR varchar(36), LEVEL3DESCR varchar(36))
as
begin
  select first 1 CODE, NAME, LEVEL2NAME, LEVEL3NAME from CEMCF where LEVEL1NAME = :GRAVE_LEVEL1
    into :CODE, :CEMETERYNAME, :LEVEL2NAME, :LEVEL3NAME;
  select first 1 DESCR from QV_CEMPLOT_LEVEL_DESCRS
   where CODE = :CODE and GRAVE_LEVEL = 2 and GRAVE_VALUE = :GRAVE_LEVEL2
    into :LEVEL2DESCR;
  select first 1 DESCR from QV_CEMPLOT_LEVEL_DESCRS
   where CODE = :CODE and GRAVE_LEVEL = 3 and GRAVE_VALUE = :GRAVE_LEVEL3
    into :LEVEL3DESCR;
  LEVEL2DESCR = coalesce(LEVEL2DESCR, '');
  LEVEL3DESCR = coalesce(LEVEL3DESCR, '');
  suspend;
end^

-- Occupants whose grave is missing: no grave of their cemetery carries their
-- occupancy number.
create procedure QV_RPT_CEMOCC_ORPHANED_RECORDS
returns (OCCCEMCODE varchar(10), OCCIDNBR integer, OCCLEVEL integer, OCCUPANT_ID integer,
         OCCLNAME varchar(60), OCCFNAME varchar(60), SORTNAME varchar(200), OCCDOD date,
         OCCDATEOFBURIAL date, OCCLEVEL1DN varchar(12), OCCLEVEL2DN varchar(13),
         OCCLEVEL3DN varchar(13), OCCLEVEL4DN varchar(13), OCCLEVEL5DN varchar(13))
as
begin
  for select o.OCCCEMCODE, o.OCCIDNBR, o.OCCLEVEL, o.OCCUPANT_ID, o.OCCLNAME, o.OCCFNAME,
             upper(trim(coalesce(o.OCCLNAME, '')) || iif(trim(coalesce(o.OCCFNAME, '')) = '', '', ', ' || trim(o.OCCFNAME))),
             o.OCCDOD, o.OCCDATEOFBURIAL, o.CEMOCCLEVEL1_DN, o.CEMOCCLEVEL2_DN, o.CEMOCCLEVEL3_DN,
             o.CEMOCCLEVEL4_DN, o.CEMOCCLEVEL5_DN
        from CEMOCC o
       where o.OCCIDNBR <> 0
         and not exists (select 1 from CEMPLOT p where p.CODE = o.OCCCEMCODE and p.OCCIDNBR = o.OCCIDNBR)
      into :OCCCEMCODE, :OCCIDNBR, :OCCLEVEL, :OCCUPANT_ID, :OCCLNAME, :OCCFNAME, :SORTNAME,
           :OCCDOD, :OCCDATEOFBURIAL, :OCCLEVEL1DN, :OCCLEVEL2DN, :OCCLEVEL3DN, :OCCLEVEL4DN,
           :OCCLEVEL5DN
  do
    suspend;
end^

-- Graves that share their occupancy number with another grave of the same
-- cemetery, so that the same occupants show under both.
create procedure QV_RPT_CEMPLOT_OCC_DUPS
returns (CODE varchar(10), LEVEL1 varchar(12), LEVEL2 varchar(13), LEVEL3 varchar(13),
         LEVEL4 varchar(13), LEVEL5 varchar(13), OCCIDNBR integer, DEEDNBR varchar(16),
         STATUSNAME varchar(60), NBROFGRAVES integer)
as
begin
  for select p.CODE, p.LEVEL1, p.LEVEL2, p.LEVEL3, p.LEVEL4, p.LEVEL5, p.OCCIDNBR, p.DEEDNBR,
             s.STATUSNAME,
             (select count(*) from CEMPLOT q where q.CODE = p.CODE and q.OCCIDNBR = p.OCCIDNBR)
        from CEMPLOT p
        left join CEMSTAT s on s.STATUSCODE = p.STATUSCODE
       where p.OCCIDNBR > 0
         and exists (select 1 from CEMPLOT q
                      where q.CODE = p.CODE and q.OCCIDNBR = p.OCCIDNBR
                        and (q.LEVEL1 <> p.LEVEL1 or q.LEVEL2 <> p.LEVEL2 or q.LEVEL3 <> p.LEVEL3
                             or q.LEVEL4 <> p.LEVEL4 or q.LEVEL5 <> p.LEVEL5))
      into :CODE, :LEVEL1, :LEVEL2, :LEVEL3, :LEVEL4, :LEVEL5, :OCCIDNBR, :DEEDNBR, :STATUSNAME,
           :NBROFGRAVES
  do
    suspend;
end^

SET TERM ; ^

commit;
