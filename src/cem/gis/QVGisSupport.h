// Small helpers the map sources share over GDAL/OGR: registering the drivers
// once, keeping GDAL's error printer quiet while its error is read back,
// quoting a field name for an attribute filter, cutting UTF-8 text, and the
// lock file that serialises writes to one geodatabase.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commons/utils/FileLock.h"

namespace cem {

// Registers GDAL's drivers once per process.
void RegisterGdalDrivers();

// While alive, GDAL errors are kept for LastGdalError instead of printed.
class TQuietGdalErrors {
 public:
  TQuietGdalErrors();
  ~TQuietGdalErrors();
  TQuietGdalErrors(const TQuietGdalErrors&) = delete;
  TQuietGdalErrors& operator=(const TQuietGdalErrors&) = delete;
};

// GDAL's last error text (empty when none).
std::string LastGdalError();

// A field name as an attribute filter names it: in double quotes, inner
// quotes doubled, so that a configured name cannot change the filter.
std::string QuotedOgrName(std::string_view name);

// The first `count` characters of UTF-8 text (never a split character).
std::string Utf8Left(std::string_view text, std::size_t count);

// Holds an exclusive lock on "<folder>.lock" beside a geodatabase folder
// while alive; waits for another holder. An empty folder locks nothing, nor
// does a place where the lock file cannot be opened (or whose name is taken
// by something that is no lock file). Throws rtl::Exception when the lock
// file opens but the lock cannot be taken.
class TGeodatabaseWriteLock {
 public:
  explicit TGeodatabaseWriteLock(const std::string& folder);
  ~TGeodatabaseWriteLock() = default;
  TGeodatabaseWriteLock(const TGeodatabaseWriteLock&) = delete;
  TGeodatabaseWriteLock& operator=(const TGeodatabaseWriteLock&) = delete;

 private:
  std::optional<zin::FileLock> FLock;
};

}  // namespace cem
