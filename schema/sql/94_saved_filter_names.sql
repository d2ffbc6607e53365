-- Added after databases were made with the schema before it (see
-- 92_user_groups_view.sql).

-- A dialog's saved filter is found by its name: one row per dialog and name,
-- so that two workstations saving the same name at once leave one row. Older
-- databases may hold doubles; the first row by key is the one the dialogs
-- always read, so the later ones go.
delete from SY_RPT_FILTERS f
 where exists (select 1 from SY_RPT_FILTERS g
                where g.FILTER_CONTEXT = f.FILTER_CONTEXT
                  and g.FILTER_NAME = f.FILTER_NAME
                  and g.FILTER_ID < f.FILTER_ID);

alter table SY_RPT_FILTERS
  add constraint UQ_SY_RPT_FILTERS_CONTEXT_NAME unique (FILTER_CONTEXT, FILTER_NAME);
