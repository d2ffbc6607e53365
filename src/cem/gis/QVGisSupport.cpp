#include "cem/gis/QVGisSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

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
  FHandle = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (FHandle < 0) return;  // a read-only place: nothing to serialise against
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // Open-file-description locks: they also exclude a second descriptor of
  // this process and go when a holder dies.
  int result = 0;
  while ((result = ::fcntl(FHandle, F_OFD_SETLKW, &lock)) != 0 && errno == EINTR) {
  }
  if (result != 0) {
    // Writing on without the lock could interleave with another writer's
    // edits of the same geodatabase, so the write is refused instead.
    const int error = errno;
    ::close(FHandle);
    FHandle = -1;
    throw rtl::Exception("Cannot lock the geodatabase " + folder + " for writing (" + path +
                         "): " + std::strerror(error));
  }
}

TGeodatabaseWriteLock::~TGeodatabaseWriteLock() {
  if (FHandle >= 0) ::close(FHandle);
}

}  // namespace cem
