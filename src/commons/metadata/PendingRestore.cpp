#include "commons/metadata/PendingRestore.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "commons/utils/PlatformEnvironment.h"
#include "rtl/Exceptions.h"

namespace meta {

namespace {

constexpr const char* kSuffix = ".restore";

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw rtl::EInOutError("PendingRestore: cannot " + what + " " + path + ": " +
                         std::strerror(error));
}

// Locks the whole file for writing; false when another open file holds it.
bool LockWhole(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

std::string Text(const PendingRestoreInfo& info) {
  return "server=" + info.server + "\nsuite=" + info.suite + "\nalias=" + info.alias +
         "\ntrial=" + info.trial_path + "\nreplacing=" + (info.replacing_live ? "1" : "0") + "\n";
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  off_t offset = 0;
  for (;;) {
    const ssize_t read = ::pread(fd, buffer, sizeof buffer, offset);
    if (read <= 0) break;
    text.append(buffer, static_cast<std::size_t>(read));
    offset += read;
  }
  return text;
}

PendingRestoreInfo Parse(const std::string& text) {
  PendingRestoreInfo info;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "server") info.server = value;
    if (key == "suite") info.suite = value;
    if (key == "alias") info.alias = value;
    if (key == "trial") info.trial_path = value;
    if (key == "replacing") info.replacing_live = value == "1";
  }
  return info;
}

}  // namespace

std::string PendingRestore::Folder() {
  return zin::PlatformEnvironment::UserState() + "/kestal/restores";
}

PendingRestore::PendingRestore(PendingRestoreInfo info) : info_(std::move(info)) {
  for (const std::string* value : {&info_.server, &info_.suite, &info_.alias, &info_.trial_path})
    if (value->find('\n') != std::string::npos)
      throw rtl::EInOutError("PendingRestore: a line break in \"" + *value + "\"");
  const std::string folder = Folder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) Fail("make the folder", folder, error.value());
  std::string pattern = folder + "/restore-XXXXXX" + kSuffix;
  fd_ = ::mkostemps(pattern.data(), static_cast<int>(std::strlen(kSuffix)), O_CLOEXEC);
  if (fd_ < 0) Fail("make a file in", folder, errno);
  file_ = pattern;
  try {
    // A new file of our own: nobody else can hold it yet.
    if (!LockWhole(fd_)) Fail("lock", file_, errno);
    Write();
  } catch (...) {
    Finished();
    throw;
  }
}

PendingRestore::~PendingRestore() {
  // Closing releases the lock; the record stays for the next start.
  if (fd_ >= 0) ::close(fd_);
}

void PendingRestore::MarkReplacingLive() {
  info_.replacing_live = true;
  Write();
}

void PendingRestore::Write() {
  const std::string text = Text(info_);
  if (::ftruncate(fd_, 0) != 0) Fail("write", file_, errno);
  if (::pwrite(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
    Fail("write", file_, errno);
  // The record must outlive a stop of the machine, as the shutdown does.
  if (::fsync(fd_) != 0) Fail("write", file_, errno);
}

void PendingRestore::Finished() noexcept {
  if (fd_ < 0) return;
  // Emptied first: a process that opened the record just before it goes
  // and locks it once it is closed reads nothing to finish. A record left
  // behind (the unlink failed) only makes the next start try again.
  if (::ftruncate(fd_, 0) != 0) {
    // Then the unlink alone removes it.
  }
  ::unlink(file_.c_str());
  ::close(fd_);
  fd_ = -1;
}

AbandonedRestore::~AbandonedRestore() {
  if (fd_ >= 0) ::close(fd_);
}

AbandonedRestore::AbandonedRestore(AbandonedRestore&& other) noexcept
    : info_(std::move(other.info_)), file_(std::move(other.file_)), fd_(other.fd_) {
  other.fd_ = -1;
}

void AbandonedRestore::Done() noexcept {
  if (fd_ < 0) return;
  if (::ftruncate(fd_, 0) != 0) {
    // As in PendingRestore::Finished: the unlink alone removes it.
  }
  ::unlink(file_.c_str());
  ::close(fd_);
  fd_ = -1;
}

std::vector<AbandonedRestore> TakeAbandonedRestores() {
  std::vector<AbandonedRestore> abandoned;
  std::error_code error;
  std::filesystem::directory_iterator it(PendingRestore::Folder(), error);
  if (error) return abandoned;  // no folder: no restore ever began here
  for (const auto& entry : it) {
    const std::string file = entry.path().string();
    if (entry.path().extension() != kSuffix) continue;
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;  // not ours to finish
    // A record still locked belongs to a restore that runs now; one made a
    // moment ago may still be empty, and is skipped the same way.
    const PendingRestoreInfo info = LockWhole(fd) ? Parse(ReadAll(fd)) : PendingRestoreInfo{};
    if (info.alias.empty()) {
      ::close(fd);
      continue;
    }
    abandoned.emplace_back(info, file, fd);
  }
  return abandoned;
}

}  // namespace meta
