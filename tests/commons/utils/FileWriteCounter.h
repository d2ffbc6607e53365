// Counts how often a file is written while the counter lives: each time a
// writer closes it after writing, and each time another file is renamed over
// it (the atomic replacement the INI files use). It watches the file's folder
// through inotify, so it sees every writer, in this process or another.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zin::testing {

class FileWriteCounter {
 public:
  explicit FileWriteCounter(const std::string& file)
      : name_(std::filesystem::path(file).filename().string()),
        fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) {
      ::inotify_add_watch(fd_, std::filesystem::path(file).parent_path().c_str(),
                          IN_CLOSE_WRITE | IN_MOVED_TO);
    }
  }
  ~FileWriteCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileWriteCounter(const FileWriteCounter&) = delete;
  FileWriteCounter& operator=(const FileWriteCounter&) = delete;

  // The writes so far; -1 when the folder cannot be watched. The events of a
  // write are queued before the writing call returns, so no wait is needed.
  int Writes() {
    if (fd_ < 0) return -1;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && name_ == event->name) ++writes_;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return writes_;
  }

 private:
  std::string name_;
  int fd_;
  int writes_ = 0;
};

}  // namespace zin::testing
