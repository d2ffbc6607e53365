// Makes the web GIS frame the graves workspace's map view.
#pragma once

namespace cem {

// Installs the map-view factory: a workspace created afterwards hosts a web
// GIS frame while the options hold a GIS address, and no map view otherwise.
void InstallWebGisMapView();

// What the embedded browser needs before the application object exists: the
// shared GL contexts and, only when the program runs as root (where the
// browser's sandbox refuses to start), "--no-sandbox" added to the browser
// flags of the environment. Call first thing in main.
void PrepareWebGisBeforeApplication();

}  // namespace cem
