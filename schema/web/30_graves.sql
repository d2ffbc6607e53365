-- Cemeteries, deeds, graves and the legacy map list of the web copy.

create table cemcf (
  code varchar(10) not null primary key,
  name varchar(60),
  address1 varchar(36),
  address2 varchar(36),
  city varchar(36),
  stateprov varchar(6),
  zipcode varchar(10),
  level2name varchar(12),
  level3name varchar(12),
  level4name varchar(12),
  level5name varchar(12),
  phonenbr varchar(13),
  faxnbr varchar(13),
  website varchar(96),
  phoneextension varchar(5),
  level1name varchar(12),
  -- The script's last line stamps every cemetery with the export's timestamp.
  lasteditdate timestamp(0),
  lastedituser varchar(31)
);
create trigger cemcf_replace before insert on cemcf
  for each row execute function web_replace_row('code');

-- A deed held by several graves arrives once per grave; the trigger keeps one.
create table cemdeed (
  deedcemcode varchar(10) not null,
  deednbr varchar(16) not null,
  certificatenbr varchar(16),
  lasteditdate timestamp(0),
  lastedituser varchar(31),
  primary key (deedcemcode, deednbr)
);
create trigger cemdeed_replace before insert on cemdeed
  for each row execute function web_replace_row('deedcemcode', 'deednbr');

-- Graves with a status above 0, joined with their map position and geo id.
create table cemplot (
  sitetypecode integer,
  memcompanycode integer,
  memtypecode integer,
  code varchar(10),
  level2 varchar(13) not null,
  level3 varchar(13) not null,
  level4 varchar(13) not null,
  level5 varchar(13) not null,
  occidnbr integer,
  deednbr varchar(16),
  statuscode integer,
  level1 varchar(12) not null,
  lasteditdate timestamp(0),
  lastedituser varchar(31),
  uda1 varchar(60),
  uda2 varchar(60),
  uda3 varchar(60),
  uda4 varchar(60),
  udn1 varchar(20),
  udn2 varchar(20),
  udn3 varchar(20),
  udn4 varchar(20),
  udd1 date,
  udd2 date,
  udd3 date,
  udd4 date,
  udd1est varchar(1),
  udd2est varchar(1),
  udd3est varchar(1),
  udd4est varchar(1),
  geoid integer,
  certificatenbrdn varchar(16),
  mapcode integer,
  xcoordinate integer,
  ycoordinate integer,
  longitude varchar(30),
  latitude varchar(30),
  plotid integer,
  primary key (level1, level2, level3, level4, level5)
);
create index cemplot_code_deed on cemplot (code, deednbr);
create index cemplot_code_occupancy on cemplot (code, occidnbr);
create trigger cemplot_replace before insert on cemplot
  for each row execute function web_replace_row('level1', 'level2', 'level3', 'level4', 'level5');

create table cemmap (
  mapcemcode varchar(10) not null,
  mapcode integer not null,
  maplistorder integer,
  maptitle varchar(36),
  mapfilename text,
  primary key (mapcemcode, mapcode)
);
create trigger cemmap_replace before insert on cemmap
  for each row execute function web_replace_row('mapcemcode', 'mapcode');
