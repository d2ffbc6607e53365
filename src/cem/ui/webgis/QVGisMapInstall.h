// Makes the web GIS frame the graves workspace's map view.
#pragma once

namespace cem {

// Installs the map-view factory: a workspace created afterwards hosts a web
// GIS frame while the options hold a GIS address, and no map view otherwise.
void InstallWebGisMapView();

}  // namespace cem
