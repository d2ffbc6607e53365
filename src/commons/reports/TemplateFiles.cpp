#include "commons/reports/TemplateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "commons/reports/ReportModel.h"

namespace zin::reports {

namespace {

[[noreturn]] void SaveFailed(const std::string& file_name, int error) {
  throw EReportError("The template " + file_name + " could not be saved: " + std::strerror(error) +
                     ".");
}

// Closes the descriptor and removes the temporary file unless it was renamed.
class TemporaryFile {
 public:
  TemporaryFile(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(name_.c_str());  // a leftover is harmless; nothing to report
  }
  int fd() const { return fd_; }
  const std::string& name() const { return name_; }
  // Closes the descriptor; false with errno set when the close failed.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void Renamed() { renamed_ = true; }

 private:
  std::string name_;
  int fd_;
  bool renamed_ = false;
};

// Writes `data` to `target` through a temporary file beside it; a failure
// names the template the person saves, `template_name`.
void WriteDurably(const std::string& target, const std::string& data, std::optional<mode_t> mode,
                  const std::string& template_name) {
  const std::filesystem::path path(target);
  std::string pattern =
      (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) SaveFailed(template_name, errno);
  TemporaryFile temporary(name.data(), fd);
  // mkstemp makes the file private; a template is as readable as its folder
  // makes new files, or keeps the mode it had.
  mode_t wanted = 0;
  if (mode) {
    wanted = *mode;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    wanted = 0666 & ~mask;
  }
  if (::fchmod(temporary.fd(), wanted) != 0) SaveFailed(template_name, errno);
  const char* next = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t written = ::write(temporary.fd(), next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) SaveFailed(template_name, written < 0 ? errno : EIO);
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  if (::fsync(temporary.fd()) != 0) SaveFailed(template_name, errno);
  if (!temporary.Close()) SaveFailed(template_name, errno);
  if (::rename(temporary.name().c_str(), target.c_str()) != 0) SaveFailed(template_name, errno);
  temporary.Renamed();
}

// Makes the renames in the folder last; a folder that cannot be synced is
// left as the file system keeps it.
void SyncFolder(const std::string& file_name) {
  std::string folder = std::filesystem::path(file_name).parent_path().string();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string TemplateBackupName(const std::string& file_name) { return file_name + ".bak"; }

void SaveTemplateText(const std::string& file_name, const std::string& text) {
  struct stat status {};
  std::optional<mode_t> mode;
  if (::stat(file_name.c_str(), &status) == 0) {
    mode = status.st_mode & 07777;
    std::ifstream in(file_name, std::ios::binary);
    if (!in) SaveFailed(file_name, EACCES);
    const std::string previous((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) SaveFailed(file_name, EIO);
    WriteDurably(TemplateBackupName(file_name), previous, mode, file_name);
  } else if (errno != ENOENT) {
    SaveFailed(file_name, errno);
  }
  WriteDurably(file_name, text, mode, file_name);
  SyncFolder(file_name);
}

}  // namespace zin::reports
