#include "cem/web/ScriptFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "cem/web/ExportStop.h"
#include "rtl/Exceptions.h"

namespace cem {

namespace {

// Lines are collected up to this size before one write call.
constexpr std::size_t kBlockSize = 1 << 16;
// The letters mkstemp puts in place of "XXXXXX".
constexpr std::size_t kTempSuffixLength = 6;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether `name` is `base` + "." + six letters or digits.
bool IsTemporaryName(std::string_view name, std::string_view base) {
  if (name.size() != base.size() + 1 + kTempSuffixLength) return false;
  if (name.substr(0, base.size()) != base || name[base.size()] != '.') return false;
  for (const char c : name.substr(base.size() + 1)) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Removes the file `path` when no process holds its lock; true when removed.
bool RemoveWhenUnlocked(const std::string& path) {
  // Opened for writing: where these locks are record locks (network file
  // systems), an exclusive one needs it.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool removed = false;
  // A lock held means a running export still writes the file. A file system
  // without locks cannot tell: its files are left alone.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    struct stat opened {};
    struct stat named {};
    // Removed only if the name still names the file locked: a run may have
    // renamed it meanwhile.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
      removed = ::unlink(path.c_str()) == 0;
    }
  }
  ::close(fd);
  return removed;
}

}  // namespace

ScriptFileWriter::ScriptFileWriter(std::string final_path) : final_path_(std::move(final_path)) {
  CheckReplaceable(final_path_);
  RemoveStaleTemporaries(final_path_);
  // A run that removes stale files may take a new file between its creation
  // and its lock; it is then made again.
  for (int attempt = 0; fd_ < 0; ++attempt) {
    std::string pattern = final_path_ + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
      throw rtl::EInOutError(
          fmt::format("Unable to create \"{}\": {}", final_path_, std::strerror(errno)));
    }
    // Without lock support the file is written unlocked; no run removes it
    // then, since no run can lock it either.
    ::flock(fd, LOCK_EX);
    struct stat made {};
    if (::fstat(fd, &made) == 0 && made.st_nlink == 0 && attempt < 3) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
    temp_path_ = std::move(pattern);
  }
  // mkstemp makes the file readable by its owner only; a script is an
  // ordinary file, so give it the permissions a newly created one would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
  buffer_.reserve(kBlockSize + 4096);
}

ScriptFileWriter::~ScriptFileWriter() {
  // A script that was not published is incomplete: remove it (before the
  // lock goes with the close); a failure to remove it is ignored, there is
  // nobody left to tell, and the next run removes it.
  if (!published_ && !temp_path_.empty()) ::unlink(temp_path_.c_str());
  Close();
}

std::optional<std::string> ScriptFileWriter::ReplaceBlocker(const std::string& final_path,
                                                            uid_t uid) {
  struct stat file {};
  if (::lstat(final_path.c_str(), &file) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return std::string(std::strerror(errno));
  }
  if (S_ISDIR(file.st_mode)) return std::string("it is a folder");
  struct stat folder {};
  if (::stat(FolderOf(final_path).c_str(), &folder) != 0) return std::string(std::strerror(errno));
  // In a sticky folder only the file's owner, the folder's owner or the
  // superuser may replace a file.
  if ((folder.st_mode & S_ISVTX) != 0 && uid != 0 && file.st_uid != uid && folder.st_uid != uid) {
    return std::string(
        "it belongs to another user in a folder where only the owner may replace it");
  }
  return std::nullopt;
}

void ScriptFileWriter::CheckReplaceable(const std::string& final_path) {
  std::optional<std::string> blocker = ReplaceBlocker(final_path, ::geteuid());
  // A rename would replace a write-protected script; refuse it as creating
  // the file over it would.
  if (!blocker && ::access(final_path.c_str(), F_OK) == 0 &&
      ::access(final_path.c_str(), W_OK) != 0) {
    blocker = std::strerror(errno);
  }
  if (blocker) {
    throw rtl::EInOutError(fmt::format("Unable to replace \"{}\": {}", final_path, *blocker));
  }
}

int ScriptFileWriter::RemoveStaleTemporaries(const std::string& final_path) {
  const std::string folder = FolderOf(final_path);
  const std::string base = NameOf(final_path);
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!IsTemporaryName(entry->d_name, base)) continue;
    if (RemoveWhenUnlocked(folder + "/" + entry->d_name)) ++removed;
  }
  return removed;
}

void ScriptFileWriter::WriteLine(std::string_view line) {
  buffer_ += line;
  EndLine();
}

void ScriptFileWriter::EndLine() {
  buffer_ += "\r\n";
  if (buffer_.size() >= kBlockSize) Flush();
  ThrowIfExportStopRequested();
}

void ScriptFileWriter::Flush() {
  if (fd_ < 0) Fail("write");
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("write");
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void ScriptFileWriter::Finish() {
  Flush();
  if (::fsync(fd_) != 0) Fail("write");
}

void ScriptFileWriter::Publish() {
  Finish();
  if (::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
    throw rtl::EInOutError(fmt::format("Unable to rename \"{}\" to \"{}\": {}", temp_path_,
                                       final_path_, std::strerror(errno)));
  }
  published_ = true;
  // The rename reaches the disk before the caller records the export.
  const int folder = ::open(FolderOf(final_path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    const int synced = ::fsync(folder);
    const int error = errno;
    ::close(folder);
    // Some file systems cannot sync a folder (EINVAL); nothing more to do there.
    if (synced != 0 && error != EINVAL) {
      throw rtl::EInOutError(
          fmt::format("Unable to write \"{}\": {}", FolderOf(final_path_), std::strerror(error)));
    }
  }
  Close();
}

void ScriptFileWriter::Close() noexcept {
  if (fd_ >= 0) {
    // A close error after fsync cannot lose data: the data is on disk.
    ::close(fd_);
    fd_ = -1;
  }
}

void ScriptFileWriter::Fail(std::string_view what) const {
  throw rtl::EInOutError(
      fmt::format("Unable to {} \"{}\": {}", what, temp_path_, std::strerror(errno)));
}

}  // namespace cem
