/*
 * Remembers a point per map title in a list searched from the front, inside one object shared by
 * the whole program.
 */
#include "cem/rules/QVMGWUserOptions.h"

namespace cem {

int TQVMapPoints::Add(int x, int y, const std::string& map_title) {
  const int existing = IndexOf(map_title);
  if (existing >= 0) return existing;
  // Each point has its own allocation, so pointers from GetMapPoint survive the list growing,
  // until Clear frees them.
  FMapPoints.push_back(std::make_unique<TQVMapPoint>(x, y, map_title));
  return Count() - 1;
}

int TQVMapPoints::IndexOf(const std::string& map_title) const {
  for (int i = 0; i < Count(); ++i) {
    if (FMapPoints[i]->MapTitle() == map_title) return i;
  }
  return -1;
}

TQVMapPoint* TQVMapPoints::GetMapPoint(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FMapPoints[index].get();
}

TQVMGWUserOptions& QVMGWUserOptions() {
  static TQVMGWUserOptions options;
  return options;
}

}  // namespace cem
