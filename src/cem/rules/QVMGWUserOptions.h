// The graves workspace's options held in memory while the program runs:
// for each scanned map title, the point the map view scrolled to last, so
// that reopening the map shows the same place. Nothing is written to disk.
// One global instance (`QVMGWUserOptions()`), made when first asked for and
// freed at program end. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cem {

class TQVMapPoint {
 public:
  TQVMapPoint() = default;
  TQVMapPoint(int x, int y, std::string map_title)
      : FX(x), FY(y), FMapTitle(std::move(map_title)) {}

  int X() const { return FX; }
  void SetX(int value) { FX = value; }
  int Y() const { return FY; }
  void SetY(int value) { FY = value; }
  const std::string& MapTitle() const { return FMapTitle; }
  void SetMapTitle(std::string value) { FMapTitle = std::move(value); }

 private:
  int FX = 0;
  int FY = 0;
  std::string FMapTitle;
};

// Points keyed by map title; titles are unique and compared case-sensitively.
class TQVMapPoints {
 public:
  TQVMapPoints() = default;
  TQVMapPoints(const TQVMapPoints&) = delete;
  TQVMapPoints& operator=(const TQVMapPoints&) = delete;

  int Count() const { return static_cast<int>(FMapPoints.size()); }
  // The index of the title's point; a title already listed keeps its point
  // unchanged, otherwise a new point is appended.
  int Add(int x, int y, const std::string& map_title);
  // The index of the point with exactly that title; -1 when none.
  int IndexOf(const std::string& map_title) const;
  // The point at `index` (borrowed); nullptr when out of range.
  TQVMapPoint* GetMapPoint(int index) const;
  void Clear() { FMapPoints.clear(); }

 private:
  std::vector<std::unique_ptr<TQVMapPoint>> FMapPoints;
};

class TQVMGWUserOptions {
 public:
  TQVMGWUserOptions() = default;
  TQVMGWUserOptions(const TQVMGWUserOptions&) = delete;
  TQVMGWUserOptions& operator=(const TQVMGWUserOptions&) = delete;

  TQVMapPoints& QVMapPoints() { return FQVMapPoints; }
  void Clear() { FQVMapPoints.Clear(); }

 private:
  TQVMapPoints FQVMapPoints;
};

// The workspace options of this program run.
TQVMGWUserOptions& QVMGWUserOptions();

}  // namespace cem
