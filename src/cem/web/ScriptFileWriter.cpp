#include "cem/web/ScriptFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "rtl/Exceptions.h"

namespace cem {

namespace {

// Lines are collected up to this size before one write call.
constexpr std::size_t kBlockSize = 1 << 16;

}  // namespace

ScriptFileWriter::ScriptFileWriter(std::string final_path) : final_path_(std::move(final_path)) {
  std::string pattern = final_path_ + ".XXXXXX";
  fd_ = ::mkstemp(pattern.data());
  if (fd_ < 0) {
    throw rtl::EInOutError(
        fmt::format("Unable to create \"{}\": {}", final_path_, std::strerror(errno)));
  }
  temp_path_ = std::move(pattern);
  // mkstemp makes the file readable by its owner only; a script is an
  // ordinary file, so give it the permissions a newly created one would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
  buffer_.reserve(kBlockSize + 4096);
}

ScriptFileWriter::~ScriptFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  // A script that was not published is incomplete: remove it; a failure to
  // remove it is ignored, there is nobody left to tell.
  if (!published_ && !temp_path_.empty()) ::unlink(temp_path_.c_str());
}

void ScriptFileWriter::WriteLine(std::string_view line) {
  buffer_ += line;
  EndLine();
}

void ScriptFileWriter::EndLine() {
  buffer_ += "\r\n";
  if (buffer_.size() >= kBlockSize) Flush();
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
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail("write");
}

void ScriptFileWriter::Publish() {
  if (fd_ >= 0) Finish();
  if (::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
    // The complete script stays under its temporary name, so that nothing
    // exported is lost.
    published_ = true;
    throw rtl::EInOutError(fmt::format("Unable to rename \"{}\" to \"{}\": {}", temp_path_,
                                       final_path_, std::strerror(errno)));
  }
  published_ = true;
}

void ScriptFileWriter::Fail(std::string_view what) const {
  throw rtl::EInOutError(
      fmt::format("Unable to {} \"{}\": {}", what, temp_path_, std::strerror(errno)));
}

}  // namespace cem
