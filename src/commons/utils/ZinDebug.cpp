#include "commons/utils/ZinDebug.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinWindows.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

constexpr char kTraceSocketName[] = "zin-trace.sock";
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<ILogWriter>> writers;
  bool default_registered = false;
  std::string file_name;  // empty: beside the program
  LogClock clock;
  TraceSink sink;
};

LogState& State() {
  static LogState state;
  return state;
}

// Registers the program's one default writer ahead of any other; the caller holds the mutex.
void EnsureDefaultWriter(LogState& state) {
  if (state.default_registered) return;
  state.default_registered = true;
  state.writers.insert(state.writers.begin(), std::make_shared<TDefaultLogWriter>());
}

rtl::TDateTime CurrentTime() {
  LogClock clock;
  {
    std::lock_guard lock(State().mutex);
    clock = State().clock;
  }
  return clock ? clock() : rtl::Now();
}

std::string Demangle(const char* name) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status != 0 || demangled == nullptr) return name;
  std::string result(demangled);
  std::free(demangled);
  return result;
}

std::string ExceptionClassName(const std::exception& e) {
  if (const auto* rtl_exception = dynamic_cast<const rtl::Exception*>(&e))
    return rtl_exception->ClassName();
  return Demangle(typeid(e).name());
}

// One frame as "module(function)": the address offsets of backtrace_symbols
// ("+0x1d", "[0x55...]") are left out, the function name is demangled.
std::string FrameLine(std::string_view symbol) {
  const auto bracket = symbol.find(" [");
  if (bracket != std::string_view::npos) symbol = symbol.substr(0, bracket);
  const auto open = symbol.find('(');
  if (open == std::string_view::npos) return std::string(symbol);
  const std::string_view module = symbol.substr(0, open);
  std::string_view function = symbol.substr(open + 1);
  const auto end = function.find_first_of("+)");
  if (end != std::string_view::npos) function = function.substr(0, end);
  if (function.empty()) return std::string(module);
  return std::string(module) + "(" + Demangle(std::string(function).c_str()) + ")";
}

// The call stack of the calling thread without the frames of the log itself.
std::vector<std::string> StackLines(int skip) {
  void* frames[64];
  const int count = backtrace(frames, 64);
  std::vector<std::string> lines;
  char** symbols = backtrace_symbols(frames, count);
  if (symbols == nullptr) return lines;
  for (int i = skip; i < count; ++i) lines.push_back(FrameLine(symbols[i]));
  std::free(symbols);
  return lines;
}

// The program's four-part version.
std::string BuildNumber() { return GetFileVersionStr(PlatformEnvironment::ProgramPath(), '.', 4); }

// A folder only the user may use: a real folder (not a link) owned by the
// user, with no access for group and others. Traces may carry SQL text, so
// they never go to a socket that another user could have put there.
bool IsPrivateFolder(const std::string& folder) {
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = send(fd, data, size, MSG_NOSIGNAL);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void SendToViewer(std::string_view text, int category) {
  const std::string path = TraceSocketPath();
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // No viewer listening: the trace is dropped.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    const auto count = static_cast<std::uint32_t>(text.size());
    const auto code = static_cast<std::uint32_t>(category);
    const unsigned char header[8] = {
        static_cast<unsigned char>(code),        static_cast<unsigned char>(code >> 8),
        static_cast<unsigned char>(code >> 16),  static_cast<unsigned char>(code >> 24),
        static_cast<unsigned char>(count),       static_cast<unsigned char>(count >> 8),
        static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
    // A viewer that went away mid-record only loses this trace.
    if (WriteAll(fd, reinterpret_cast<const char*>(header), sizeof header))
      WriteAll(fd, text.data(), text.size());
  }
  close(fd);
}

}  // namespace

std::string LogFileName() {
  LogState& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (!state.file_name.empty()) return state.file_name;
  }
  // Without a program path there is no log file (never a stray ".log" in the
  // current folder); the default writer then reports its failure as a trace.
  const std::string program = PlatformEnvironment::ProgramPath();
  if (program.empty()) return {};
  const std::string beside = rtl::ChangeFileExt(program, ".log");
  const std::string folder = rtl::ExtractFilePath(program);  // with its trailing slash
  // An installed program (<prefix>/bin beside <prefix>/share/kestal) writes
  // nothing into the folders it was installed in, even when run as root who
  // could; and a folder the user cannot write would leave no log at all.
  const bool installed =
      rtl::IncludeTrailingPathDelimiter(PlatformEnvironment::ProgramDataFolder()) != folder;
  if (!installed && ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0) {
    return beside;
  }
  const std::string user_state = PlatformEnvironment::UserState();
  if (user_state.empty()) return beside;
  const std::string log_folder = user_state + "/kestal";
  std::error_code error;
  // A folder that cannot be made shows as the writer's failure to open the file.
  std::filesystem::create_directories(log_folder, error);
  return log_folder + "/" + rtl::ExtractFileName(beside);
}

void SetLogFileName(std::string file_name) {
  std::lock_guard lock(State().mutex);
  State().file_name = std::move(file_name);
}

void SetLogClock(LogClock clock) {
  std::lock_guard lock(State().mutex);
  State().clock = std::move(clock);
}

std::string FormatLogLine(std::string_view text) {
  // The clock is read once, so that a line written at midnight never pairs
  // one day's date with the next day's time.
  const rtl::TDateTime now = CurrentTime();
  std::string line = rtl::DateToStr(now) + "," + rtl::TimeToStr(now) + ",";
  line += text;
  return line;
}

std::string ExceptionLogLine(const std::exception& e) {
  return FormatLogLine(ExceptionClassName(e) + " - " + e.what());
}

void RegisterLogWriter(std::shared_ptr<ILogWriter> writer) {
  if (!writer) return;
  std::lock_guard lock(State().mutex);
  EnsureDefaultWriter(State());
  State().writers.push_back(std::move(writer));
}

void WriteLogLine(const std::string& text) noexcept {
  std::vector<std::shared_ptr<ILogWriter>> writers;
  try {
    std::lock_guard lock(State().mutex);
    EnsureDefaultWriter(State());
    writers = State().writers;
  } catch (...) {
    return;  // Nothing can be logged without the list; the log never raises.
  }
  for (const auto& writer : writers) {
    try {
      writer->Write(text);
    } catch (...) {
      // A failing writer is skipped for this line; the next one still gets it.
    }
  }
}

void LogMessage(std::string_view text) noexcept {
  try {
    WriteLogLine(FormatLogLine(text));
  } catch (...) {
    // The log never raises to its caller.
  }
}

void LogException(const std::exception& e, std::string_view extra_info) noexcept {
  try {
    std::string report = ExceptionLogLine(e) + "\r\n";
    report += std::string(extra_info) + "\r\n";
    report += "Operating System: " + GetOSName() + "\r\n";
    report += "Build Number: " + BuildNumber() + "\r\n";
    if (const auto* rtl_exception = dynamic_cast<const rtl::Exception*>(&e);
        rtl_exception != nullptr && !rtl_exception->Context().empty())
      report += "Context: " + rtl_exception->Context() + "\r\n";
    for (const std::string& line : StackLines(1)) report += line + "\r\n";
    WriteLogLine(report);
  } catch (...) {
    // The log never raises to its caller.
  }
}

void TDefaultLogWriter::Write(const std::string& text) {
  std::string file_name;
  try {
    file_name = LogFileName();
    std::string message;
    // Create the file only when it is missing, so that only a new file gets
    // the byte-order mark and an existing one is never truncated.
    bool created = true;
    int fd = open(file_name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
      created = false;
      fd = open(file_name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (fd < 0) {
      message = fmt::format("Cannot open file \"{}\". {}", file_name, std::strerror(errno));
    } else {
      // One write per line, so that programs sharing the file interleave whole lines.
      std::string line = (created ? std::string(kUtf8Bom) : std::string()) + text + "\r\n";
      const char* data = line.data();
      std::size_t size = line.size();
      while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
          if (errno == EINTR) continue;
          message = fmt::format("Cannot write to file \"{}\". {}", file_name, std::strerror(errno));
          break;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
      }
      if (close(fd) != 0 && message.empty())
        message = fmt::format("Cannot write to file \"{}\". {}", file_name, std::strerror(errno));
    }
    if (message.empty()) return;
    DebugTrace(fmt::format("SaveLogMessage - Exception in SaveLogMessage.  Unable to open log file "
                           "\"{}\"\r\n    {}\r\n    exception: {}",
                           file_name, text, message),
               0);
  } catch (...) {
    // The default writer never raises; with no memory left the line is lost.
  }
}

TraceSink SetTraceSink(TraceSink sink) {
  std::lock_guard lock(State().mutex);
  std::swap(State().sink, sink);
  return sink;
}

std::string TraceSocketPath() {
  std::string folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    folder = runtime;
  } else {
    folder = "/tmp/zin-runtime-" + std::to_string(getuid());
  }
  if (!IsPrivateFolder(folder)) return {};
  return rtl::IncludeTrailingPathDelimiter(folder) + kTraceSocketName;
}

void SendTrace(std::string_view text, int category) noexcept {
  try {
    TraceSink sink;
    {
      std::lock_guard lock(State().mutex);
      sink = State().sink;
    }
    if (sink) sink(category, text);
  } catch (...) {
    // A sink that fails loses this trace; the trace never raises.
  }
  try {
    SendToViewer(text, category);
  } catch (...) {
    // An undeliverable trace is dropped silently.
  }
}

void DebugTrace(std::string_view text, int category) noexcept { SendTrace(text, category); }

void DebugTraceIf(bool flag, std::string_view text, int category) noexcept {
  if (flag) DebugTrace(text, category);
}

void DebugTraceException(const std::exception& e, int category) noexcept {
  try {
    DebugTrace(ExceptionLogLine(e), category);
  } catch (...) {
    // The trace never raises to its caller.
  }
}

}  // namespace zin
