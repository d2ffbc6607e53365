#include "cem/gis/QVGisSupport.h"

#include <mutex>
#include <utility>

#include <cpl_error.h>
#include <gdal.h>

#include "rtl/Exceptions.h"

namespace cem {

void RegisterGdalDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

TQuietGdalErrors::TQuietGdalErrors() {
  CPLErrorReset();
  CPLPushErrorHandler(CPLQuietErrorHandler);
}

TQuietGdalErrors::~TQuietGdalErrors() { CPLPopErrorHandler(); }

std::string LastGdalError() {
  const char* message = CPLGetLastErrorMsg();
  return message != nullptr ? std::string(message) : std::string();
}

std::string QuotedOgrName(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string Utf8Left(std::string_view text, std::size_t count) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A byte that does not continue a character starts the next one.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == count) return std::string(text.substr(0, i));
      ++chars;
    }
  }
  return std::string(text);
}

TGeodatabaseWriteLock::TGeodatabaseWriteLock(const std::string& folder) {
  if (folder.empty()) return;
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  path += ".lock";
  zin::FileLock::Result taken = zin::FileLock::Take(path, zin::FileLock::Wait::kYes);
  if (taken) {
    FLock = std::move(taken).Release();
    return;
  }
  using Kind = zin::FileLockFailure::Kind;
  const Kind kind = taken.Failure().kind;
  // A read-only place: nothing to serialise against.
  if (kind == Kind::kCannotOpen || kind == Kind::kRefused) return;
  // Writing on without the lock could interleave with another writer's edits
  // of the same geodatabase, so the write is refused instead.
  throw rtl::Exception("Cannot lock the geodatabase " + folder + " for writing (" + path +
                       "): " + taken.Failure().Reason());
}

}  // namespace cem
