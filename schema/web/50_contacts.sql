-- Contacts (owners and other people) of the web copy, the deeds they hold, and
-- the owner list that the web site searches.

create table qv_contacts (
  contact_id integer not null primary key,
  last_name varchar(60),
  first_name varchar(60),
  suffix varchar(10),
  last_name_upper varchar(60),
  first_name_upper varchar(60),
  suffix_upper varchar(10),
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
  udd4est varchar(1)
);
create index qv_contacts_names on qv_contacts (last_name_upper, first_name_upper);
create trigger qv_contacts_replace before insert on qv_contacts
  for each row execute function web_replace_row('contact_id');

create table qv_contacts_deeds (
  contact_id integer not null,
  deedcemcode varchar(10) not null,
  deednbr varchar(16) not null,
  isowner varchar(1),
  lasteditdate timestamp(0),
  lastedituser varchar(31),
  primary key (contact_id, deedcemcode, deednbr)
);
create index qv_contacts_deeds_deed on qv_contacts_deeds (deedcemcode, deednbr);
create trigger qv_contacts_deeds_replace before insert on qv_contacts_deeds
  for each row execute function web_replace_row('contact_id', 'deedcemcode', 'deednbr');

-- One row per owner of a deed, with the names joined for searching. The
-- export script only empties it (on a full export); the web side fills it
-- from qv_contacts and qv_contacts_deeds.
create table qv_owners_denormalized (
  deedcemcode varchar(10) not null,
  deednbr varchar(16) not null,
  contact_id integer not null,
  last_name varchar(60),
  first_name varchar(60),
  suffix varchar(10),
  last_name_upper varchar(60),
  first_name_upper varchar(60),
  owner_names text,
  primary key (deedcemcode, deednbr, contact_id)
);
