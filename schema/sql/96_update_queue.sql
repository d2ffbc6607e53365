-- The map update queue: every change of a grave that its map feature shows
-- (its names, levels, site type, status or map link) becomes an entry, and
-- the event "qvqueue" tells listening map clients at commit. The desktop's
-- poller reads the plot entries through QV_UPDATE_QUEUES_PLOTS, writes the
-- grave's values into its feature and marks the entry applied through the
-- same view.
--
-- QUEUETYPE 1 is a grave (PLOT_ID names it). APPLIED is 0 until a client
-- wrote the entry; any other value means done. The key comes from the
-- generator qv_update_queues_ids, so that the whole-layer refresh can mark
-- every entry older than the moment it started.
create table QV_UPDATE_QUEUES (
  QUEUEID       integer not null,
  QUEUETYPE     integer not null,
  PLOT_ID       integer,
  DESCR         varchar(255),
  APPLIED       integer default 0 not null,
  LASTEDITDATE  timestamp default current_timestamp,
  constraint QV_UPDATE_QUEUES_PK primary key (QUEUEID)
);

create index IX_QV_UPDATE_QUEUES_APPLIED on QV_UPDATE_QUEUES (APPLIED, QUEUEID);

-- The plot entries with what the map shows of their grave now (not when the
-- entry was made), so that a late poll writes current values. A grave
-- without a map link, or an entry whose grave is gone, reads QV_MAP_ID 0.
-- The names are the grave list's ("LAST, FIRST" joined by "; ").
create view QV_UPDATE_QUEUES_PLOTS (
  QUEUEID, QUEUETYPE, PLOT_ID, APPLIED, QV_MAP_ID, GEOID, QV_MAP_LAYER_ID,
  QV_MAP_CEMETERY_LAYER_ID, OCCNAMES_DN, OWNERNAMES_DN, LEVEL1, XLEVEL2, XLEVEL3, XLEVEL4,
  XLEVEL5, SITETYPECODE, STATUSCODE
) as
select
  q.QUEUEID, q.QUEUETYPE, q.PLOT_ID, q.APPLIED, coalesce(m.QV_MAP_ID, 0), m.GEOID,
  m.QV_MAP_LAYER_ID, m.QV_MAP_CEMETERY_LAYER_ID, l.OCCNAMES, l.OWNERNAMES, m.LEVEL1, m.XLEVEL2,
  m.XLEVEL3, m.XLEVEL4, m.XLEVEL5, m.SITETYPECODE, m.STATUSCODE
  from QV_UPDATE_QUEUES q
  left join CEMPLOT_WITH_MAPJOINS m on m.PLOT_ID = q.PLOT_ID
  left join QV_LIST_CEMPLOT l on l.PLOT_ID = q.PLOT_ID
 where q.QUEUETYPE = 1;

SET TERM ^ ;

create trigger QV_UPDATE_QUEUES_KEY for QV_UPDATE_QUEUES
active before insert position 0
as
begin
  if (new.QUEUEID is null or new.QUEUEID = 0) then
    new.QUEUEID = gen_id(qv_update_queues_ids, 1);
end^

-- Marking an entry through the view marks the queue entry; nothing else of
-- an entry changes through it.
create trigger QV_UPDATE_QUEUES_PLOTS_UPD for QV_UPDATE_QUEUES_PLOTS
active before update position 0
as
begin
  update QV_UPDATE_QUEUES set APPLIED = new.APPLIED where QUEUEID = old.QUEUEID;
end^

-- Queues a grave for the map update and tells listening map clients.
create procedure QV_ESRI_ADD_PLOTID_UPDATE_Q (QUEUETYPE integer, PLOT_ID integer, DESCR varchar(255))
as
begin
  insert into QV_UPDATE_QUEUES (QUEUEID, QUEUETYPE, PLOT_ID, DESCR)
    values (gen_id(qv_update_queues_ids, 1), :QUEUETYPE, :PLOT_ID, :DESCR);
  post_event 'qvqueue';
end^

-- A grave whose mapped values changed. The name lists reach the grave through
-- the refreshes of its occupants', owners' and contacts' tables (the grave's
-- own name-list trigger recomputes them), so a renamed occupant queues the
-- grave too. A grave without PLOT_ID has no map link to update.
create trigger CEMPLOT_UPDATE_QUEUE for CEMPLOT
active after insert or update position 20
as
begin
  if (new.PLOT_ID is null) then
    exit;
  if (updating
      and old.PLOT_ID is not distinct from new.PLOT_ID
      and old.LEVEL1 is not distinct from new.LEVEL1
      and old.LEVEL2 is not distinct from new.LEVEL2
      and old.LEVEL3 is not distinct from new.LEVEL3
      and old.LEVEL4 is not distinct from new.LEVEL4
      and old.LEVEL5 is not distinct from new.LEVEL5
      and old.SITETYPECODE is not distinct from new.SITETYPECODE
      and old.STATUSCODE is not distinct from new.STATUSCODE
      and old.OWNERNAMES_LIST_UPPER is not distinct from new.OWNERNAMES_LIST_UPPER
      and old.OCCNAMES_LIST_UPPER is not distinct from new.OCCNAMES_LIST_UPPER) then
    exit;
  execute procedure QV_ESRI_ADD_PLOTID_UPDATE_Q 1, new.PLOT_ID, 'grave';
end^

-- A grave linked to a feature, or moved to another one: the feature gets the
-- grave's values.
create trigger QV_MAP_PLOT_GEOIDS_UPDATE_QUEUE for QV_MAP_PLOT_GEOIDS
active after insert or update position 20
as
begin
  if (new.CEMPLOT_PLOTID is null) then
    exit;
  if (updating
      and old.CEMPLOT_PLOTID is not distinct from new.CEMPLOT_PLOTID
      and old.GEOID is not distinct from new.GEOID
      and old.QV_MAP_CEMETERY_LAYER_ID is not distinct from new.QV_MAP_CEMETERY_LAYER_ID) then
    exit;
  execute procedure QV_ESRI_ADD_PLOTID_UPDATE_Q 1, new.CEMPLOT_PLOTID, 'map link';
end^

SET TERM ; ^
