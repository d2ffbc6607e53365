/*
 * Holds one factory for the whole program and calls it whenever a view is wanted.
 */
#include "cem/ui/maps/QVMapViewFactory.h"

#include <utility>

namespace cem {
namespace {

TQVMapViewFactory& InstalledMapViewFactory() {
  static TQVMapViewFactory factory;
  return factory;
}

}  // namespace

void SetMapViewFactory(TQVMapViewFactory factory) {
  InstalledMapViewFactory() = std::move(factory);
}

TQVMapView CreateMapView(QWidget* parent, IMappingHost& host, TStorage& store) {
  const TQVMapViewFactory& factory = InstalledMapViewFactory();
  // Calling an empty std::function would throw, so an empty view is returned instead.
  return factory ? factory(parent, host, store) : TQVMapView{};
}

}  // namespace cem
