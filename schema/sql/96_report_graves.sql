-- The procedures the grave reports read. The main procedure takes the WHERE
-- and JOIN texts that the search layer built from the chosen criteria (over
-- CEMPLOT as "cemplot") and runs them only through EXECUTE STATEMENT; with
-- COUNTONLYYN 'y' it answers one row whose NBROFRECORDS is the number of rows
-- the same texts give. LEVEL1UNP to LEVEL5UNP and DEEDNBRUNP are the levels
-- and the deed number as shown, LEVEL1 to LEVEL5 and DEEDNBR as stored (the
-- detail procedures take those). The detail procedures take key values only.

SET TERM ^ ;

-- A packed level as shown: leading zeros dropped, "n/a" and blank empty.
create procedure STRING_UNPACKNA (PACKED varchar(13))
returns (ARESULT varchar(13)) as
begin
  ARESULT = trim(leading '0' from trim(coalesce(PACKED, '')));
  if (lower(ARESULT) = 'n/a') then ARESULT = '';
  suspend;
end^

create procedure QV_RPT_CEMPLOT_EXEC (COUNTONLYYN varchar(1), WHERESQL varchar(8000),
                                      JOINSQL varchar(8000))
returns (
  NBROFRECORDS integer, PLOT_ID integer, CODE VX4_ALPHA10, CEMETERYNAME QV_ALL_DESCRIPTION,
  LEVEL1 VX4_ALPHA12, LEVEL2 QV_PLOT_LEVEL, LEVEL3 QV_PLOT_LEVEL, LEVEL4 QV_PLOT_LEVEL,
  LEVEL5 QV_PLOT_LEVEL, LEVEL1UNP varchar(13), LEVEL2UNP varchar(13), LEVEL3UNP varchar(13),
  LEVEL4UNP varchar(13), LEVEL5UNP varchar(13), LOCATION varchar(80), DEEDNBR VX4_ALPHA16, DEEDNBRUNP VX4_ALPHA16,
  CERTIFICATENBR VX4_ALPHA16, OCCIDNBR integer, STATUSCODE integer,
  STATUSNAME QV_ALL_DESCRIPTION, SITETYPENAME QV_ALL_DESCRIPTION, DATEOFSTATUS date,
  MAPTITLE VX4_ALPHA36, OWNERNAMES varchar(4000), OCCNAMES varchar(4000),
  RESERVEDNAMES varchar(4000), MEMCOMPANYCODE integer, MEMTYPECODE integer,
  PURCHASEPRICE numeric(18, 4), ANNUALMAINTFEE numeric(18, 4), MEMINSCRIPTION VX4_MEMO,
  UDA1 QV_ALPHA_UDFS, UDA2 QV_ALPHA_UDFS, UDA3 QV_ALPHA_UDFS, UDA4 QV_ALPHA_UDFS,
  UDN1 QV_NUMERIC_UDFS, UDN2 QV_NUMERIC_UDFS, UDN3 QV_NUMERIC_UDFS, UDN4 QV_NUMERIC_UDFS,
  UDD1 date, UDD2 date, UDD3 date, UDD4 date, OWNER_NAMES_WITH_CRLF varchar(2000),
  FIRST_OWNERNAME varchar(200), FIRST_OWNERMAILNAME varchar(200)
) as
  declare variable FROMSQL varchar(16400);
  declare variable IGNORED varchar(2000);
begin
  FROMSQL = ' from cemplot ' || coalesce(JOINSQL, '');
  if (trim(coalesce(WHERESQL, '')) <> '') then FROMSQL = FROMSQL || ' where (' || WHERESQL || ')';
  if (upper(coalesce(COUNTONLYYN, 'n')) = 'Y') then
  begin
    execute statement 'select count(*)' || FROMSQL into :NBROFRECORDS;
    suspend;
    exit;
  end
  NBROFRECORDS = 0;
  for execute statement
      'select cemplot.PLOT_ID, cemplot.CODE, cemplot.LEVEL1, cemplot.LEVEL2, cemplot.LEVEL3, '
      || 'cemplot.LEVEL4, cemplot.LEVEL5, cemplot.DEEDNBR, cemplot.CERTIFICATENBR_DN, '
      || 'cemplot.OCCIDNBR, cemplot.STATUSCODE, cemplot.STATUSNAME_DN, cemplot.SITETYPENAME_DN, '
      || 'cemplot.DATEOFSTATUS, cemplot.MAPTITLE_DN, cemplot.OWNERNAMES_DN, cemplot.OCCNAMES_DN, '
      || 'cemplot.RESERVED_NAMES_DN, cemplot.MEMCOMPANYCODE, cemplot.MEMTYPECODE, '
      || 'cemplot.PURCHASEPRICE, cemplot.ANNUALMAINTFEE, cemplot.MEMINSCRIPTION, '
      || 'cemplot.UDA1, cemplot.UDA2, cemplot.UDA3, cemplot.UDA4, cemplot.UDN1, cemplot.UDN2, '
      || 'cemplot.UDN3, cemplot.UDN4, cemplot.UDD1, cemplot.UDD2, cemplot.UDD3, cemplot.UDD4'
      || FROMSQL
      into :PLOT_ID, :CODE, :LEVEL1, :LEVEL2, :LEVEL3, :LEVEL4, :LEVEL5, :DEEDNBR,
           :CERTIFICATENBR, :OCCIDNBR, :STATUSCODE, :STATUSNAME, :SITETYPENAME, :DATEOFSTATUS,
           :MAPTITLE, :OWNERNAMES, :OCCNAMES, :RESERVEDNAMES, :MEMCOMPANYCODE, :MEMTYPECODE,
           :PURCHASEPRICE, :ANNUALMAINTFEE, :MEMINSCRIPTION, :UDA1, :UDA2, :UDA3, :UDA4, :UDN1,
           :UDN2, :UDN3, :UDN4, :UDD1, :UDD2, :UDD3, :UDD4
  do
  begin
    CEMETERYNAME = null;
    select NAME from CEMCF where CODE = :CODE into :CEMETERYNAME;
    LEVEL1UNP = trim(coalesce(LEVEL1, ''));
    select ARESULT from STRING_UNPACKNA(:LEVEL2) into :LEVEL2UNP;
    select ARESULT from STRING_UNPACKNA(:LEVEL3) into :LEVEL3UNP;
    select ARESULT from STRING_UNPACKNA(:LEVEL4) into :LEVEL4UNP;
    select ARESULT from STRING_UNPACKNA(:LEVEL5) into :LEVEL5UNP;
    DEEDNBRUNP = trim(leading '0' from trim(coalesce(DEEDNBR, '')));
    -- The blank date of the old ledger prints as no date.
    if (DATEOFSTATUS = date '0100-01-01') then DATEOFSTATUS = null;
    LOCATION = LEVEL1UNP;
    if (LEVEL2UNP <> '') then LOCATION = LOCATION || '-' || upper(LEVEL2UNP);
    if (LEVEL3UNP <> '') then LOCATION = LOCATION || '-' || upper(LEVEL3UNP);
    if (LEVEL4UNP <> '') then LOCATION = LOCATION || '-' || upper(LEVEL4UNP);
    if (LEVEL5UNP <> '') then LOCATION = LOCATION || '-' || upper(LEVEL5UNP);
    -- The owners' names as the older grave templates printed them from the
    -- grave row (their fields are re-bound to these after loading).
    execute procedure CEMOCC_OWNERS(:CODE, :DEEDNBR)
      returning_values :IGNORED, :OWNER_NAMES_WITH_CRLF, :FIRST_OWNERNAME, :IGNORED,
                       :FIRST_OWNERMAILNAME, :IGNORED;
    suspend;
  end
end^

-- The deed of a grave with its sales agent's name.
create procedure QV_RPT_CEMDEED_EXEC (CODE varchar(10), DEEDNBR varchar(16))
returns (
  DEEDCEMCODE VX4_ALPHA10, DEEDNBR_OUT VX4_ALPHA16, CERTIFICATENBR VX4_ALPHA16, DATEOFDEED date,
  TRANSFERDATE date, ORIGINALPURCHASEDATE date, PAYMENT_DATE date, CHECKNBR integer,
  ORIGINAL_OWNER QV_ALL_NAMES, SALESAGENTNAME QV_ALL_DESCRIPTION, NOTES VX4_MEMO
) as
begin
  for select d.DEEDCEMCODE, d.DEEDNBR, d.CERTIFICATENBR, d.DATEOFDEED, d.TRANSFERDATE,
             d.ORIGINALPURCHASEDATE, d.PAYMENT_DATE, d.CHECKNBR, d.ORIGINAL_OWNER,
             s.SALESAGENTNAME, d.NOTES
        from CEMDEED d
        left join CEMSALES s on s.SALESAGENTCODE = d.SALESAGENTCODE
       where d.DEEDCEMCODE = :CODE and d.DEEDNBR = :DEEDNBR
        into :DEEDCEMCODE, :DEEDNBR_OUT, :CERTIFICATENBR, :DATEOFDEED, :TRANSFERDATE,
             :ORIGINALPURCHASEDATE, :PAYMENT_DATE, :CHECKNBR, :ORIGINAL_OWNER, :SALESAGENTNAME,
             :NOTES
  do
    suspend;
end^

-- The contacts linked to a grave's deed: its owners ('N') or the other
-- contacts of the deed ('Y'), by name.
create procedure QV_RPT_CONTACTFORGRAVE_EXEC (CODE varchar(10), DEEDNBR varchar(16),
                                              INFORMANTYN varchar(1))
returns (
  CONTACT_ID integer, FULLNAME varchar(120), LAST_NAME QV_ALL_NAMES, FIRST_NAME QV_ALL_NAMES,
  ADDRESS1 VX4_ALPHA36, ADDRESS2 VX4_ALPHA36, CITY SY_ALL_CITY, STATE VX4_ALPHA06,
  ZIPCODE VX4_ALPHA10, PHONE VX4_ALPHA13, RELATION_TO_OWNER VX4_ALPHA36
) as
begin
  for select c.CONTACT_ID, trim(coalesce(c.FIRST_NAME, '') || ' ' || coalesce(c.LAST_NAME, '')),
             c.LAST_NAME, c.FIRST_NAME, c.ADDRESS1, c.ADDRESS2, c.CITY, c.STATE, c.ZIPCODE,
             c.PHONE, cd.RELATION_TO_OWNER
        from QV_CONTACTS_DEEDS cd
        join QV_CONTACTS c on c.CONTACT_ID = cd.CONTACT_ID
       where cd.DEEDCEMCODE = :CODE and cd.DEEDNBR = :DEEDNBR
         and upper(coalesce(cd.ISOWNER, 'N')) = iif(upper(:INFORMANTYN) = 'Y', 'N', 'Y')
       order by c.LAST_NAME_UPPER, c.FIRST_NAME_UPPER
        into :CONTACT_ID, :FULLNAME, :LAST_NAME, :FIRST_NAME, :ADDRESS1, :ADDRESS2, :CITY,
             :STATE, :ZIPCODE, :PHONE, :RELATION_TO_OWNER
  do
    suspend;
end^

-- The occupants of a grave by burial level. ALLYN 'Y' lists every occupant of
-- the occupancy number, otherwise only its first level.
create procedure QV_RPT_CEMOCCFORID_EXEC (CODE varchar(10), OCCIDNBR integer, ALLYN varchar(1))
returns (
  OCCCEMCODE VX4_ALPHA10, OCCOCCIDNBR integer, OCCLEVEL integer, OCCFULLNAME varchar(120),
  OCCLNAME QV_ALL_NAMES, OCCFNAME QV_ALL_NAMES, OCCDOB date, OCCDOD date,
  OCCDATEOFBURIAL date, AGE VX4_ALPHA36
) as
begin
  for select o.OCCCEMCODE, o.OCCIDNBR, o.OCCLEVEL,
             trim(coalesce(o.OCCFNAME, '') || ' ' || coalesce(o.OCCLNAME, '')), o.OCCLNAME,
             o.OCCFNAME, o.OCCDOB, o.OCCDOD,
             iif(o.OCCDATEOFBURIAL = '0100-01-01', null, o.OCCDATEOFBURIAL), o.AGE
        from CEMOCC o
       where o.OCCCEMCODE = :CODE and o.OCCIDNBR = :OCCIDNBR and :OCCIDNBR <> 0
         and (upper(:ALLYN) = 'Y' or o.OCCLEVEL <= 1)
       order by o.OCCLEVEL
        into :OCCCEMCODE, :OCCOCCIDNBR, :OCCLEVEL, :OCCFULLNAME, :OCCLNAME, :OCCFNAME, :OCCDOB,
             :OCCDOD, :OCCDATEOFBURIAL, :AGE
  do
    suspend;
end^

-- The contacts a grave is reserved for. The levels arrive unpacked.
create procedure QV_RPT_RESERVED_GRAVES_EXEC (LEVEL1 varchar(13), LEVEL2 varchar(13),
                                              LEVEL3 varchar(13), LEVEL4 varchar(13),
                                              LEVEL5 varchar(13))
returns (CONTACT_ID integer, FULLNAME varchar(120), LAST_NAME QV_ALL_NAMES,
         FIRST_NAME QV_ALL_NAMES, PHONE VX4_ALPHA13) as
  declare variable L2 varchar(13);
  declare variable L3 varchar(13);
  declare variable L4 varchar(13);
  declare variable L5 varchar(13);
begin
  for select r.LEVEL2, r.LEVEL3, r.LEVEL4, r.LEVEL5, c.CONTACT_ID,
             trim(coalesce(c.FIRST_NAME, '') || ' ' || coalesce(c.LAST_NAME, '')), c.LAST_NAME,
             c.FIRST_NAME, c.PHONE
        from QV_PLOT_RESERVED_CONTACTS r
        join QV_CONTACTS c on c.CONTACT_ID = r.CONTACT_ID
       where r.LEVEL1 = :LEVEL1
       order by c.LAST_NAME_UPPER, c.FIRST_NAME_UPPER
        into :L2, :L3, :L4, :L5, :CONTACT_ID, :FULLNAME, :LAST_NAME, :FIRST_NAME, :PHONE
  do
  begin
    select ARESULT from STRING_UNPACKNA(:L2) into :L2;
    select ARESULT from STRING_UNPACKNA(:L3) into :L3;
    select ARESULT from STRING_UNPACKNA(:L4) into :L4;
    select ARESULT from STRING_UNPACKNA(:L5) into :L5;
    if (lower(L2) = lower(coalesce(:LEVEL2, '')) and lower(L3) = lower(coalesce(:LEVEL3, ''))
        and lower(L4) = lower(coalesce(:LEVEL4, '')) and lower(L5) = lower(coalesce(:LEVEL5, ''))) then
      suspend;
  end
end^

-- The owner names of a grave's deed as one row a report can select (the
-- names procedure itself is executed, not selected).
create procedure QV_RPT_GRAVE_OWNERS_EXEC (CODE varchar(10), DEEDNBR varchar(30))
returns (OWNER_NAMES varchar(2000), OWNER_NAMES_WITH_CRLF varchar(2000),
         FIRST_OWNERNAME varchar(200), LAST_OWNERNAME varchar(200),
         FIRST_OWNERMAILNAME varchar(200), LAST_OWNERMAILNAME varchar(200)) as
begin
  execute procedure CEMOCC_OWNERS(:CODE, :DEEDNBR)
    returning_values :OWNER_NAMES, :OWNER_NAMES_WITH_CRLF, :FIRST_OWNERNAME, :LAST_OWNERNAME,
                     :FIRST_OWNERMAILNAME, :LAST_OWNERMAILNAME;
  suspend;
end^

-- The images of a grave, by sequence. The levels arrive unpacked.
create procedure QV_RPT_CEMPLOT_IMAGES_EXEC (LEVEL1 varchar(13), LEVEL2 varchar(13),
                                             LEVEL3 varchar(13), LEVEL4 varchar(13),
                                             LEVEL5 varchar(13))
returns (IMGCEMCODE VX4_ALPHA10, IMGCODE integer, IMGSEQ integer, IMGTITLE varchar(255),
         IMGCAPTION VX4_MEMO, IMGFILENAME varchar(1024), IMGSEARCHPATHNBR integer) as
  declare variable L2 varchar(13);
  declare variable L3 varchar(13);
  declare variable L4 varchar(13);
  declare variable L5 varchar(13);
  declare variable CODE varchar(10);
  declare variable GRAVEIMGCODE integer;
begin
  for select p.CODE, p.IMGCODE, p.LEVEL2, p.LEVEL3, p.LEVEL4, p.LEVEL5
        from CEMPLOT p
       where p.LEVEL1 = :LEVEL1 and p.IMGCODE > 0
        into :CODE, :GRAVEIMGCODE, :L2, :L3, :L4, :L5
  do
  begin
    select ARESULT from STRING_UNPACKNA(:L2) into :L2;
    select ARESULT from STRING_UNPACKNA(:L3) into :L3;
    select ARESULT from STRING_UNPACKNA(:L4) into :L4;
    select ARESULT from STRING_UNPACKNA(:L5) into :L5;
    if (lower(L2) = lower(coalesce(:LEVEL2, '')) and lower(L3) = lower(coalesce(:LEVEL3, ''))
        and lower(L4) = lower(coalesce(:LEVEL4, '')) and lower(L5) = lower(coalesce(:LEVEL5, ''))) then
      for select i.IMGCEMCODE, i.IMGCODE, i.IMGSEQ, i.IMGTITLE, i.IMGCAPTION, i.IMGFILENAME,
                 i.IMGSEARCHPATHNBR
            from CEMIMAGE i
           where i.IMGCEMCODE = :CODE and i.IMGCODE = :GRAVEIMGCODE
           order by i.IMGSEQ
            into :IMGCEMCODE, :IMGCODE, :IMGSEQ, :IMGTITLE, :IMGCAPTION, :IMGFILENAME,
                 :IMGSEARCHPATHNBR
      do
        suspend;
  end
end^


-- The graves by owner: one row per selected grave and owner of its deed,
-- for owners inside the name ranges (an empty bound leaves its side open;
-- an end bound takes every name it begins). WHERESQL and JOINSQL come from
-- the search layer and run only through EXECUTE STATEMENT; the names are
-- bound as values. The report orders the rows itself, so ORDERBY is not run.
-- With COUNTONLYYN 'y' one row whose NBROFRECORDS is the number of rows.
create procedure QV_RPT_CEMPLOT_BYOWNER_EXEC (WHERESQL varchar(8000), JOINSQL varchar(8000),
                                              ORDERBY varchar(1000),
                                              CONTACTLASTNAMEBEG varchar(60),
                                              CONTACTLASTNAMEEND varchar(60),
                                              CONTACTFIRSTNAMEBEG varchar(60),
                                              CONTACTFIRSTNAMEEND varchar(60),
                                              COUNTONLYYN varchar(1))
returns (
  NBROFRECORDS integer, CONTACT_ID integer, LAST_NAME QV_ALL_NAMES, FIRST_NAME QV_ALL_NAMES,
  OWNERNAME varchar(122), ADDRESS1 VX4_ALPHA36, CITY SY_ALL_CITY, STATE VX4_ALPHA06,
  ZIPCODE VX4_ALPHA10, PHONE VX4_ALPHA13, PLOT_ID integer, CODE VX4_ALPHA10,
  CEMETERYNAME QV_ALL_DESCRIPTION, LEVEL1 VX4_ALPHA12, LEVEL2 QV_PLOT_LEVEL,
  LEVEL3 QV_PLOT_LEVEL, LEVEL4 QV_PLOT_LEVEL, LEVEL5 QV_PLOT_LEVEL, LEVEL1UNP varchar(13),
  LEVEL2UNP varchar(13), LEVEL3UNP varchar(13), LEVEL4UNP varchar(13), LEVEL5UNP varchar(13),
  LOCATION varchar(80), DEEDNBR VX4_ALPHA16, DEEDNBRUNP VX4_ALPHA16, CERTIFICATENBR VX4_ALPHA16,
  CERTIFICATENBRPACKED VX4_ALPHA16, STATUSNAME QV_ALL_DESCRIPTION,
  SITETYPENAME QV_ALL_DESCRIPTION, OCCNAMES varchar(4000)
) as
  declare variable FROMSQL varchar(16400);
  declare variable COUNTING smallint;
  declare variable LB varchar(60);
  declare variable LE varchar(60);
  declare variable FB varchar(60);
  declare variable FE varchar(60);
begin
  COUNTING = iif(upper(coalesce(COUNTONLYYN, 'n')) = 'Y', 1, 0);
  LB = upper(trim(coalesce(CONTACTLASTNAMEBEG, '')));
  LE = upper(trim(coalesce(CONTACTLASTNAMEEND, '')));
  FB = upper(trim(coalesce(CONTACTFIRSTNAMEBEG, '')));
  FE = upper(trim(coalesce(CONTACTFIRSTNAMEEND, '')));
  NBROFRECORDS = 0;
  FROMSQL = ' from cemplot ' || coalesce(JOINSQL, '');
  if (trim(coalesce(WHERESQL, '')) <> '') then FROMSQL = FROMSQL || ' where (' || WHERESQL || ')';
  -- Distinct: a join to the deed's contacts repeats a grave per contact.
  for execute statement 'select distinct cemplot.LEVEL1, cemplot.LEVEL2, cemplot.LEVEL3, '
                        || 'cemplot.LEVEL4, cemplot.LEVEL5' || FROMSQL
      into :LEVEL1, :LEVEL2, :LEVEL3, :LEVEL4, :LEVEL5
  do
  begin
    select p.PLOT_ID, p.CODE, p.DEEDNBR,
           p.CERTIFICATENBR_DN, upper(coalesce(p.CERTIFICATENBR_UPPER_DN, p.CERTIFICATENBR_DN)),
           p.STATUSNAME_DN, p.SITETYPENAME_DN, p.OCCNAMES_DN
      from CEMPLOT p
     where p.LEVEL1 = :LEVEL1 and p.LEVEL2 = :LEVEL2 and p.LEVEL3 = :LEVEL3 and p.LEVEL4 = :LEVEL4
       and p.LEVEL5 = :LEVEL5
      into :PLOT_ID, :CODE, :DEEDNBR, :CERTIFICATENBR,
           :CERTIFICATENBRPACKED, :STATUSNAME, :SITETYPENAME, :OCCNAMES;
    CEMETERYNAME = null;
    select NAME from CEMCF where CODE = :CODE into :CEMETERYNAME;
    LEVEL1UNP = trim(coalesce(LEVEL1, ''));
    select ARESULT from STRING_UNPACKNA(:LEVEL2) into :LEVEL2UNP;
    select ARESULT from STRING_UNPACKNA(:LEVEL3) into :LEVEL3UNP;
    select ARESULT from STRING_UNPACKNA(:LEVEL4) into :LEVEL4UNP;
    select ARESULT from STRING_UNPACKNA(:LEVEL5) into :LEVEL5UNP;
    DEEDNBRUNP = trim(leading '0' from trim(coalesce(DEEDNBR, '')));
    LOCATION = LEVEL1UNP;
    if (LEVEL2UNP <> '') then LOCATION = LOCATION || '-' || upper(LEVEL2UNP);
    if (LEVEL3UNP <> '') then LOCATION = LOCATION || '-' || upper(LEVEL3UNP);
    if (LEVEL4UNP <> '') then LOCATION = LOCATION || '-' || upper(LEVEL4UNP);
    if (LEVEL5UNP <> '') then LOCATION = LOCATION || '-' || upper(LEVEL5UNP);
    for select c.CONTACT_ID, c.LAST_NAME, c.FIRST_NAME,
               trim(trim(coalesce(c.LAST_NAME, '')) ||
                    iif(trim(coalesce(c.FIRST_NAME, '')) = '', '', ', ' || trim(c.FIRST_NAME))),
               c.ADDRESS1, c.CITY, c.STATE, c.ZIPCODE, c.PHONE
          from QV_CONTACTS_DEEDS cd
          join QV_CONTACTS c on c.CONTACT_ID = cd.CONTACT_ID
         where cd.DEEDCEMCODE = :CODE and cd.DEEDNBR = :DEEDNBR and trim(coalesce(:DEEDNBR, '')) <> ''
           and upper(coalesce(cd.ISOWNER, 'N')) = 'Y'
           and (:LB = '' or upper(coalesce(c.LAST_NAME, '')) >= :LB)
           and (:LE = '' or upper(coalesce(c.LAST_NAME, '')) <= :LE or upper(coalesce(c.LAST_NAME, '')) starting with :LE)
           and (:FB = '' or upper(coalesce(c.FIRST_NAME, '')) >= :FB)
           and (:FE = '' or upper(coalesce(c.FIRST_NAME, '')) <= :FE or upper(coalesce(c.FIRST_NAME, '')) starting with :FE)
          into :CONTACT_ID, :LAST_NAME, :FIRST_NAME, :OWNERNAME, :ADDRESS1, :CITY, :STATE,
               :ZIPCODE, :PHONE
    do
    begin
      if (COUNTING = 1) then
        NBROFRECORDS = NBROFRECORDS + 1;
      else
        suspend;
    end
  end
  if (COUNTING = 1) then
  begin
    CONTACT_ID = null;
    PLOT_ID = null;
    LEVEL1 = null; LEVEL2 = null; LEVEL3 = null; LEVEL4 = null; LEVEL5 = null;
    suspend;
  end
end^

-- The sales figures per cemetery over the selected graves (WHERESQL and
-- JOINSQL as for the graves list, run only through EXECUTE STATEMENT). Each
-- cemetery with selected graves gives one row with CODE 'CEMETERY' and its
-- totals, then a row per purchase plan ('PURCHPLAN') and per perpetual-care
-- plan ('PERPCARE') its graves use: deeds, certificates, the summed purchase
-- prices or care fees and that sum's share of the cemetery's total in
-- percent (0 when the total is 0). Plan 0 is "no plan" and is left out.
create procedure QV_RPT_SALES_TOTALS_EXEC (WHERESQL varchar(8000), JOINSQL varchar(8000))
returns (CEMETERYCODE varchar(10), CEMETERYNAME varchar(60), CODE varchar(10), NAME varchar(60),
         NBRDEEDS integer, NBRCERTS integer, NBRLOCATIONS integer,
         PURCHASEPRICETOTAL numeric(18,4), PCARETOTAL numeric(18,4), CODENBR integer,
         CODEORDER integer, NBROFDEEDS integer, NBROFCERTS integer, AMOUNT numeric(18,4),
         PCTOFTOTAL double precision)
as
  declare variable CHOSEN varchar(16400);
begin
  -- The selected graves, each once however the join multiplies them.
  CHOSEN = ' from CEMPLOT g where g.CODE = ? and exists (select 1 from cemplot '
           || coalesce(JOINSQL, '') || ' where cemplot.LEVEL1 = g.LEVEL1 and cemplot.LEVEL2 = g.LEVEL2'
           || ' and cemplot.LEVEL3 = g.LEVEL3 and cemplot.LEVEL4 = g.LEVEL4 and cemplot.LEVEL5 = g.LEVEL5'
           || iif(trim(coalesce(WHERESQL, '')) = '', '', ' and (' || WHERESQL || ')') || ')';
  for select c.CODE, c.NAME from CEMCF c order by c.CODE into :CEMETERYCODE, :CEMETERYNAME
  do
  begin
    execute statement ('select count(*), count(distinct nullif(trim(g.DEEDNBR), '''')), '
                       || 'count(distinct nullif(trim(g.CERTIFICATENBR_DN), '''')), '
                       || 'coalesce(sum(g.PURCHASEPRICE), 0), coalesce(sum(g.ANNUALMAINTFEE), 0)'
                       || CHOSEN) (:CEMETERYCODE)
      into :NBRLOCATIONS, :NBRDEEDS, :NBRCERTS, :PURCHASEPRICETOTAL, :PCARETOTAL;
    if (NBRLOCATIONS > 0) then
    begin
      CODE = 'CEMETERY'; NAME = null; CODENBR = 0; CODEORDER = 0;
      NBROFDEEDS = NBRDEEDS; NBROFCERTS = NBRCERTS; AMOUNT = 0; PCTOFTOTAL = 0;
      suspend;
      CODE = 'PURCHPLAN';
      CODEORDER = 1;
      for execute statement ('select g.PURCHASEPLANCODE, max(p.PURCHASEPLANNAME), '
                             || 'count(distinct nullif(trim(g.DEEDNBR), '''')), '
                             || 'count(distinct nullif(trim(g.CERTIFICATENBR_DN), '''')), '
                             || 'coalesce(sum(g.PURCHASEPRICE), 0)'
                             || replace(CHOSEN, ' from CEMPLOT g ',
                                        ' from CEMPLOT g left join CEMPPLAN p on p.PURCHASEPLANCODE = g.PURCHASEPLANCODE ')
                             || ' and g.PURCHASEPLANCODE > 0 group by g.PURCHASEPLANCODE') (:CEMETERYCODE)
          into :CODENBR, :NAME, :NBROFDEEDS, :NBROFCERTS, :AMOUNT
      do
      begin
        PCTOFTOTAL = iif(PURCHASEPRICETOTAL = 0, 0, AMOUNT * 100.0 / PURCHASEPRICETOTAL);
        suspend;
      end
      CODE = 'PERPCARE';
      CODEORDER = 2;
      for execute statement ('select g.PERPETUALCARECODE, max(p.PERPETUALCARENAME), '
                             || 'count(distinct nullif(trim(g.DEEDNBR), '''')), '
                             || 'count(distinct nullif(trim(g.CERTIFICATENBR_DN), '''')), '
                             || 'coalesce(sum(g.ANNUALMAINTFEE), 0)'
                             || replace(CHOSEN, ' from CEMPLOT g ',
                                        ' from CEMPLOT g left join CEMPCARE p on p.PERPETUALCARECODE = g.PERPETUALCARECODE ')
                             || ' and g.PERPETUALCARECODE > 0 group by g.PERPETUALCARECODE') (:CEMETERYCODE)
          into :CODENBR, :NAME, :NBROFDEEDS, :NBROFCERTS, :AMOUNT
      do
      begin
        PCTOFTOTAL = iif(PCARETOTAL = 0, 0, AMOUNT * 100.0 / PCARETOTAL);
        suspend;
      end
    end
  end
end^

SET TERM ; ^

commit;
