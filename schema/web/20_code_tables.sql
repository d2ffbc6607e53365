-- The code tables of the web copy: grave status, occupant codes, memorial and
-- site types, memorial companies, contact relationships and service eras.

create table cemstat (
  gisexportcolor varchar(6),
  selectedforexportyn varchar(1),
  statuscode integer not null primary key,
  statusname varchar(60),
  lasteditdate timestamp(0),
  lastedituser varchar(31)
);
create trigger cemstat_replace before insert on cemstat
  for each row execute function web_replace_row('statuscode');

create table cemsbrch (
  servicebranchcode integer not null primary key,
  servicebranchname varchar(60),
  lasteditdate timestamp(0),
  lastedituser varchar(31)
);
create trigger cemsbrch_replace before insert on cemsbrch
  for each row execute function web_replace_row('servicebranchcode');

create table cemfnrl (
  funeralhomecode integer not null primary key,
  name varchar(60),
  lasteditdate timestamp(0),
  lastedituser varchar(31)
);
create trigger cemfnrl_replace before insert on cemfnrl
  for each row execute function web_replace_row('funeralhomecode');

create table cemfaith (
  faithestcode integer not null primary key,
  name varchar(60),
  lasteditdate timestamp(0),
  lastedituser varchar(31)
);
create trigger cemfaith_replace before insert on cemfaith
  for each row execute function web_replace_row('faithestcode');

create table cemethbg (
  ethnicbgcode integer not null primary key,
  ethnicbgname varchar(60),
  lasteditdate timestamp(0),
  lastedituser varchar(31)
);
create trigger cemethbg_replace before insert on cemethbg
  for each row execute function web_replace_row('ethnicbgcode');

create table cemmtype (
  memtypecode integer not null primary key,
  memtypename varchar(60),
  memtypedesc text,
  memtypenameupper varchar(60),
  lasteditdate timestamp(0),
  lastedituser varchar(31)
);
create trigger cemmtype_replace before insert on cemmtype
  for each row execute function web_replace_row('memtypecode');

create table cemstype (
  sitetypecode integer not null primary key,
  sitetypename varchar(60),
  sitetypedesc text,
  sitetypenameupper varchar(60),
  lasteditdate timestamp(0),
  lastedituser varchar(31)
);
create trigger cemstype_replace before insert on cemstype
  for each row execute function web_replace_row('sitetypecode');

create table cemmemco (
  memcompanycode integer not null primary key,
  name varchar(60),
  address1 varchar(36),
  address2 varchar(36),
  city varchar(36),
  stateprov varchar(6),
  zipcode varchar(10),
  contactname varchar(60),
  position1 varchar(36),
  phonenbr varchar(13),
  extension varchar(5),
  faxnbr varchar(13),
  comments text,
  nameupper varchar(60),
  lasteditdate timestamp(0),
  lastedituser varchar(31)
);
create trigger cemmemco_replace before insert on cemmemco
  for each row execute function web_replace_row('memcompanycode');

create table qv_relationships (
  relationship_code varchar(36) not null primary key,
  lasteditdate timestamp(0),
  lastedituser varchar(31)
);
create trigger qv_relationships_replace before insert on qv_relationships
  for each row execute function web_replace_row('relationship_code');

create table qv_service_eras (
  service_era_code varchar(36) not null primary key,
  service_era_code_upper varchar(36)
);
create trigger qv_service_eras_replace before insert on qv_service_eras
  for each row execute function web_replace_row('service_era_code');
