// The two diagnostic channels: the log file and the trace viewer.
//
// The log channel writes dated lines and exception reports through an
// ordered list of log writers. At start-up one writer is registered, a
// `TDefaultLogWriter`, which appends each text as a line to `LogFileName`
// (by default the program's own path with the extension ".log"), a UTF-8 file
// that starts with a byte-order mark and ends every line with CR LF.
//
// The trace channel sends short texts with a numeric category to an external
// trace viewer when one listens, and to an in-process sink when one is
// installed (tests and later layers capture traces through it). Categories in
// use: 0 general, 2 hosted-service client, 6 unit-of-work steps, 7 enumerator
// SELECTs, 8 mutator statements, 9 script-interpreter statements.
//
// Trace viewer protocol. The viewer listens on a Unix stream socket at
// `TraceSocketPath()`: "zin-trace.sock" in the user's runtime folder
// ($XDG_RUNTIME_DIR, or /tmp/zin-runtime-<uid> when that is not set). The
// folder must be a real folder owned by the user with mode 0700 (no access
// for group and others), or no trace is sent. Every trace is one connection
// carrying one record: the category as a 32-bit signed integer, the byte count
// of the text as a 32-bit unsigned integer (both little-endian), then the text
// in UTF-8 without a terminating zero; the sender then closes the connection.
// The socket is looked up for every trace, so a viewer started later receives
// the traces from then on; with no viewer a trace is dropped at once.
//
// Neither channel ever raises to its caller: every helper here that writes to
// the log or the trace catches and drops its own failures (a failing log
// writer becomes a category 0 trace). All functions may be called from any
// thread; the writer list, the file name, the clock and the sink are guarded.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "rtl/DateTime.h"

namespace zin {

// Receives finished log texts.
class ILogWriter {
 public:
  virtual ~ILogWriter() = default;
  virtual void Write(const std::string& text) = 0;
};

// Appends each text as one line to `LogFileName`: the file is created with a
// UTF-8 byte-order mark when missing (never truncated), the text is followed
// by CR LF, and the file is closed again after every line so that other
// programs can read it between lines. Never raises: a failure becomes a
// category 0 trace.
class TDefaultLogWriter : public ILogWriter {
 public:
  void Write(const std::string& text) override;
};

// The full path of the log file. Until one is set it is the program's own
// path with the extension ".log" when the program's folder is writable; for
// an installed program (PlatformEnvironment::ProgramDataFolder is not the
// program's folder) and in a folder the user cannot write, it is
// "<user state>/kestal/<program name>.log", whose folder this makes when
// missing. Empty without a program path.
std::string LogFileName();
// Points the log at another file (start-up options, tests); an empty name
// goes back to the file beside the program.
void SetLogFileName(std::string file_name);

// The clock of the log lines; an empty clock restores the system's local time.
using LogClock = std::function<rtl::TDateTime()>;
void SetLogClock(LogClock clock);

// "date,time,text": the current date in the process's short date format and
// the current time in its long time format (12/15/2014,2:05:09 PM,Hello).
std::string FormatLogLine(std::string_view text);
// FormatLogLine of "ClassName - message".
std::string ExceptionLogLine(const std::exception& e);

// Appends the writer to the list; writers stay registered to the end of the
// program. The first call (or the first log line) also registers the
// program's one `TDefaultLogWriter` ahead of it.
// Registered only by tests today; the program uses its default writer.
void RegisterLogWriter(std::shared_ptr<ILogWriter> writer);

// Hands the text to every registered writer in registration order; a writer
// that raises is skipped for this text.
void WriteLogLine(const std::string& text) noexcept;
// WriteLogLine(FormatLogLine(text)).
void LogMessage(std::string_view text) noexcept;
// Writes the exception report as one text: ExceptionLogLine; the extra
// information (an empty line when none); "Operating System: " and the
// system's name; "Build Number: " and the program's four-part version; the
// exception's context ("Context: ...") when it has one; then the call stack
// of the logging thread, one frame per line. Every line ends with CR LF.
void LogException(const std::exception& e, std::string_view extra_info = {}) noexcept;

// Receives every trace in process, beside the viewer.
using TraceSink = std::function<void(int category, std::string_view text)>;
// Installs the sink (empty removes it) and returns the one it replaces.
// Installed only by tests, around the test that reads the traces.
TraceSink SetTraceSink(TraceSink sink);

// Where a trace viewer listens; empty when the runtime folder is unusable.
std::string TraceSocketPath();

// Sends the text to the sink and to the viewer; see the protocol above.
void SendTrace(std::string_view text, int category) noexcept;
// The trace the rest of the system calls.
void DebugTrace(std::string_view text, int category = 0) noexcept;
void DebugTraceIf(bool flag, std::string_view text, int category = 0) noexcept;
// DebugTrace of ExceptionLogLine(e).
void DebugTraceException(const std::exception& e, int category = 0) noexcept;

// DebugTrace of the format filled with the arguments ({} placeholders). The
// category comes first because the arguments are variadic.
template <class... Args>
void DebugTraceFmt(int category, fmt::format_string<Args...> format, Args&&... args) noexcept {
  try {
    DebugTrace(fmt::format(format, std::forward<Args>(args)...), category);
  } catch (...) {
    // A trace never raises to its caller; a text that cannot be built is dropped.
  }
}

template <class... Args>
void DebugTraceFmtIf(bool flag, int category, fmt::format_string<Args...> format,
                     Args&&... args) noexcept {
  if (flag) DebugTraceFmt(category, format, std::forward<Args>(args)...);
}

}  // namespace zin
