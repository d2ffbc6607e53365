-- Generated from schema/ by tools/schemagen.py; do not edit.
-- The cemetery database: run by isql on a database just created.
SET BAIL ON;
SET AUTODDL ON;

-- Domains, from schema/domains.def
create domain VX4_ALPHA10 as varchar(10);
create domain VX4_LOGICAL as varchar(1);
create domain VX4_MEMO as blob sub_type text;
create domain QV_PLOT_LEVEL as varchar(13);
create domain QV_ALL_NAMES as varchar(60);
create domain SY_ALL_YN_DEF_Y as varchar(1) default 'y';
create domain SY_ATH_YN as varchar(1);
create domain SYSUSERNAME as varchar(31);

-- Generators, from schema/generators.def
create sequence cemstat_ids;
create sequence SysGenerator;

-- CEMSTAT, from schema/tables/cemstat.table
create table CEMSTAT (
  STATUSCODE integer not null,
  STATUSNAME QV_ALL_NAMES,
  STATUSDESC VX4_MEMO,
  GIS_EXPORT_COLOR varchar(6) default 'FF0000',
  SELECTED_FOR_EXPORT_YN SY_ALL_YN_DEF_Y,
  LASTEDITDATE timestamp,
  LASTEDITUSER SYSUSERNAME,
  STATUSNAME_UPPER QV_ALL_NAMES,
  STATUSDESC_UPPER varchar(8),
  OWNER_DN varchar(20),
  OWNER_UPPER_DN varchar(20),
  ORPHAN_UPPER varchar(5),
  constraint PK_CEMSTAT primary key (STATUSCODE)
);

-- CEMTEST_PLOTS, from schema/tables/cemtest.table
create table CEMTEST_PLOTS (
  LEVEL1 VX4_ALPHA10 not null,
  LEVEL2 QV_PLOT_LEVEL not null,
  OCCIDNBR integer not null,
  DATEOFSTATUS date,
  DATEOFSTATUSEST VX4_LOGICAL not null,
  PURCHASEPRICE numeric(18,4),
  PLOT_ID integer,
  INTERMENT varchar(10),
  NOTED_ON timestamp default current_timestamp,
  ENTRY_ID bigint default 0,
  FIELDSCALE smallint,
  SECURED SY_ATH_YN,
  constraint PK_CEMTEST_PLOTS primary key (LEVEL1, LEVEL2, OCCIDNBR)
);

-- Shadow of CEMSTAT: the rows deleted from it, from schema/tables/cemstat.table
create table CemStat_Del (
  STATUSCODE integer,
  DELETEDATE timestamp default current_timestamp not null
);

SET TERM ^ ;

create trigger CEMSTAT_AD for CEMSTAT
active after delete position 0
as
begin
  insert into CemStat_Del (STATUSCODE, DELETEDATE)
    values (old.STATUSCODE, current_timestamp);
end^

create trigger CEMSTAT_AU for CEMSTAT
active after update position 0
as
begin
  if (old.STATUSCODE is distinct from new.STATUSCODE) then
  begin
    insert into CemStat_Del (STATUSCODE, DELETEDATE)
      values (old.STATUSCODE, current_timestamp);
  end
end^

create trigger CEMSTAT_BI for CEMSTAT
active before insert position 0
as
begin
  if (new.LASTEDITDATE is null or new.LASTEDITDATE <= timestamp '1899-12-30 00:00:00') then
    new.LASTEDITDATE = current_timestamp;
  if (coalesce(new.LASTEDITUSER, '') = '') then
    new.LASTEDITUSER = current_user;
end^

create trigger CEMSTAT_BU for CEMSTAT
active before update position 0
as
begin
  if (new.LASTEDITDATE is null or new.LASTEDITDATE <= timestamp '1899-12-30 00:00:00'
      or new.LASTEDITDATE is not distinct from old.LASTEDITDATE) then
    new.LASTEDITDATE = current_timestamp;
  if (coalesce(new.LASTEDITUSER, '') = ''
      or new.LASTEDITUSER is not distinct from old.LASTEDITUSER) then
    new.LASTEDITUSER = current_user;
end^

create trigger CEMSTAT_UP for CEMSTAT
active before insert or update position 1
as
begin
  if (new.STATUSNAME is not null) then
    new.STATUSNAME_UPPER = upper(new.STATUSNAME);
  if (new.STATUSDESC is not null) then
    new.STATUSDESC_UPPER = cast(substring(upper(new.STATUSDESC) from 1 for 8) as varchar(8));
  if (new.OWNER_DN is not null) then
    new.OWNER_UPPER_DN = upper(new.OWNER_DN);
end^

create trigger CEMSTAT_EV for CEMSTAT
active after insert or update or delete position 1
as
begin
  post_event 'cemstat';
end^

create trigger CEMTEST_PLOTS_EV for CEMTEST_PLOTS
active after insert or update or delete position 1
as
begin
  post_event 'cemtest_plots';
end^

SET TERM ; ^

-- From schema/sql/10-views.sql
-- Views of the golden test.
create view QV_LIST_TEST (STATUSCODE, STATUSNAME) as
  select STATUSCODE, STATUSNAME from CEMSTAT;

commit;
