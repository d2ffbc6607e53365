// Which map view the graves workspace hosts in its map roll-out.
//
// The map views live in targets of their own (the web GIS frame needs the
// embedded browser, which the rest of the desktop does not link), so the
// workspace cannot name them: the program installs a factory at start-up,
// and the workspace asks it for a view when it is created. Without a
// factory, or when the factory answers no view, the workspace shows its
// "no map" placeholder. UI thread only.
#pragma once

#include <functional>

class QWidget;

namespace cem {

class IMapping;
class IMappingHost;
class TStorage;

// A created view: the widget to host (owned by the parent passed in) and
// its map interface (the same object, borrowed by the host).
struct TQVMapView {
  QWidget* Widget = nullptr;
  IMapping* Mapping = nullptr;
};

// `store` is the hosting workspace's, which the view reads.
using TQVMapViewFactory =
    std::function<TQVMapView(QWidget* parent, IMappingHost& host, TStorage& store)>;

// Installs the factory; an empty one removes it.
// Installed by InstallWebGisMapView, which the desktop program's main calls
// at start-up.
void SetMapViewFactory(TQVMapViewFactory factory);
// The installed factory's view, or an empty one.
TQVMapView CreateMapView(QWidget* parent, IMappingHost& host, TStorage& store);

}  // namespace cem
