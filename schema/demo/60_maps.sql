-- Demo organisation: the GIS map of Oak Hill. One map with a grave layer,
-- shown for the cemetery OAK; four graves are linked to their features (geo
-- ids) on it, through the grave's PLOT_ID. St. Mary's has no GIS map yet,
-- only its scanned plan in the legacy map list.

insert into QV_MAPS (QV_MAP_ID, MAP_NAME, FILE_NAME, MAP_TYPE)
  values (1, 'Oak Hill GIS', 'gis/oakhill/oakhill.mxd', 1);
set generator qv_map_ids to 1;

insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN, ID_ATTRIBUTE_NAME,
                           L1_ATTRIBUTE_NAME, L2_ATTRIBUTE_NAME, L3_ATTRIBUTE_NAME, L4_ATTRIBUTE_NAME,
                           L5_ATTRIBUTE_NAME)
  values (1, 1, 'Graves', 'y', 'GEOID', 'CEMETERY', 'SECTION', 'LOT', 'GRAVE', '');
insert into QV_MAP_LAYERS (QV_MAP_LAYER_ID, QV_MAP_ID, LAYER_NAME, GRAVE_LEVEL_YN, ID_ATTRIBUTE_NAME,
                           L1_ATTRIBUTE_NAME, L2_ATTRIBUTE_NAME, L3_ATTRIBUTE_NAME, L4_ATTRIBUTE_NAME,
                           L5_ATTRIBUTE_NAME)
  values (2, 1, 'Paths', 'n', 'OBJECTID', '', '', '', '', '');
set generator qv_map_layer_ids to 2;

insert into QV_MAP_CEMETERY (QV_MAP_CEMETERY_ID, AUX_MAPFILE, CEMCF_CODE)
  values (1, '', 'OAK');
set generator qv_map_cemetery_ids to 1;

insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (1, 1, 'OAK', 1, 'y');
insert into QV_MAP_CEMETERY_LAYERS (QV_MAP_CEMETERY_LAYER_ID, QV_MAP_LAYER_ID, CEMCF_CODE, LAYER_ORDER, GRAVE_LEVEL_YN)
  values (2, 2, 'OAK', 2, 'n');
set generator qv_map_cemetery_layer_ids to 2;

-- The graves' features on the grave layer (PLOT_ID 1 to 3 and 5 are graves of OAK).
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (1, 1, 1, 5001);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (2, 1, 2, 5002);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (3, 1, 3, 5003);
insert into QV_MAP_PLOT_GEOIDS (QV_MAP_PLOT_GEOID_ID, QV_MAP_CEMETERY_LAYER_ID, CEMPLOT_PLOTID, GEOID)
  values (4, 1, 5, 5005);
set generator qv_map_plot_geoid_ids to 4;

insert into QV_GIS_GEO_IDS (QV_GIS_GEO_ID, GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5)
  values (1, 5001, 'OAKHILL', '0000000000001', '0000000000001', '0000000000001', '0000000000000');
insert into QV_GIS_GEO_IDS (QV_GIS_GEO_ID, GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5)
  values (2, 5002, 'OAKHILL', '0000000000001', '0000000000001', '0000000000002', '0000000000000');
insert into QV_GIS_GEO_IDS (QV_GIS_GEO_ID, GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5)
  values (3, 5003, 'OAKHILL', '0000000000001', '0000000000002', '0000000000001', '0000000000000');
insert into QV_GIS_GEO_IDS (QV_GIS_GEO_ID, GIS_GEO_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5)
  values (4, 5005, 'OAKHILL', '0000000000002', '0000000000001', '0000000000002', '0000000000000');
set generator qvgisgeo_ids to 4;
commit;
