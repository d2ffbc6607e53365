-- Indexes for the look-ups the views make per row (names, counts and map links
-- of one grave, occupant or contact), so that reading a list view does not scan
-- these tables once for every row it shows.
create index IX_VIEW_CONTACTS_DEEDS_DEED on QV_CONTACTS_DEEDS (DEEDCEMCODE, DEEDNBR);
create index IX_VIEW_RESERVED_LEVELS on QV_PLOT_RESERVED_CONTACTS (LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5);
create index IX_VIEW_NOTES_PLOT on QV_NOTES (PLOT_ID);
create index IX_VIEW_NOTES_OCCUPANT on QV_NOTES (OCCUPANT_ID);
create index IX_VIEW_NOTES_CONTACT on QV_NOTES (CONTACT_ID);
create index IX_VIEW_PLOT_GEOIDS_PLOT on QV_MAP_PLOT_GEOIDS (CEMPLOT_PLOTID);
create index IX_VIEW_CEMPLOT_DEED on CEMPLOT (CODE, DEEDNBR);
create index IX_VIEW_CEMPLOT_OCCUPANCY on CEMPLOT (CODE, OCCIDNBR);
create index IX_VIEW_CONTACT_ROLES_CONTACT on QV_CONTACT_ROLES (CONTACT_ID);
