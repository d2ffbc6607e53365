/*
 * Checks the log file, the registered log writers, the exception reports and the traces that go to
 * a sink and to a viewer's socket. The fixture sends all of it into a temporary folder, stops the
 * clock at one moment and collects traces in a vector, then puts the process-wide settings back. A
 * logged message is stamped with the clock's time and passed to the log file and to the writers.
 * When the file cannot be opened, the message ends up in a trace of category 0 instead.
 */
#include "commons/utils/ZinDebug.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "commons/utils/AsOrdinaryUser.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/PlatformSandbox.h"
#include "rtl/BuildVersion.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

namespace fs = std::filesystem;

using testing::AsOrdinaryUser;
using testing::ReadFile;

// Cuts at CR LF pairs and keeps empty lines, but adds no empty piece after a final break:
// "a\r\n\r\nb\r\n" gives "a", "" and "b". A lone line feed does not split.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Writers stay registered for the life of the program, so the test writers
// are registered once and switched on and off by the fixture.
struct CapturingWriter : ILogWriter {
  bool active = false;
  std::vector<std::string> texts;
  void Write(const std::string& text) override {
    if (active) texts.push_back(text);
  }
};
struct ThrowingWriter : ILogWriter {
  bool active = false;
  void Write(const std::string&) override {
    if (active) throw rtl::EInOutError("disk full");
  }
};

// The throwing writer is registered first, so the capturing one receives a text only if the log
// carries on after a failure.
struct TestWriters {
  std::shared_ptr<ThrowingWriter> throwing = std::make_shared<ThrowingWriter>();
  std::shared_ptr<CapturingWriter> capturing = std::make_shared<CapturingWriter>();
  TestWriters() {
    RegisterLogWriter(throwing);
    RegisterLogWriter(capturing);
  }
};
// The static is built on the first call, which registers both writers exactly once however many
// tests run. They start inactive, so registering them does not disturb a test that ignores them.
TestWriters& Writers() {
  static TestWriters writers;
  return writers;
}

struct Trace {
  int category;
  std::string text;
};

class ZinDebugTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array. It makes the folder
    // with mode 0700, which matters because the folder also serves as the runtime folder, and one
    // open to the group gets no trace socket.
    char pattern[] = "/tmp/zindebugXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    log_ = folder_ / "QVWebExp.log";
    SetLogFileName(log_.string());
    // With this fixed moment a log line starts with "12/15/2014,2:05:09 PM,", so the tests can
    // compare whole texts.
    SetLogClock([] { return rtl::EncodeDateTime(2014, 12, 15, 14, 5, 9); });
    // The sink holds a pointer to the fixture, so TearDown has to take it out before the fixture
    // object is destroyed.
    previous_sink_ = SetTraceSink([this](int category, std::string_view text) {
      traces_.push_back({category, std::string(text)});
    });
    // The optional keeps "was not set" apart from "was set to an empty text", and TearDown
    // restores either state.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) saved_runtime_ = runtime;
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }

  void TearDown() override {
    // The writers outlive the test, so they are switched off here even when the test ended early
    // on a failed assertion.
    Writers().capturing->active = false;
    Writers().throwing->active = false;
    SetTraceSink(previous_sink_);
    SetLogClock(nullptr);
    SetLogFileName("");
    if (saved_runtime_)
      setenv("XDG_RUNTIME_DIR", saved_runtime_->c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    // A test may have changed the folder's mode, and the owner needs full access to empty and
    // remove it.
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
  }

  fs::path folder_;
  fs::path log_;
  std::vector<Trace> traces_;
  TraceSink previous_sink_;
  std::optional<std::string> saved_runtime_;
};

TEST_F(ZinDebugTest, NewLogFileStartsWithByteOrderMarkAndLinesEndInCrLf) {
  LogMessage("Hello");
  LogMessage("Zoë");
  EXPECT_EQ(ReadFile(log_),
            "\xEF\xBB\xBF"
            "12/15/2014,2:05:09 PM,Hello\r\n12/15/2014,2:05:09 PM,Zoë\r\n");
}

TEST_F(ZinDebugTest, ExistingLogFileIsAppendedWithoutByteOrderMark) {
  // The temporary stream is destroyed at the end of the statement, so the text is in the file
  // before LogMessage appends to it.
  std::ofstream(log_, std::ios::binary) << "earlier\r\n";
  LogMessage("Hello");
  EXPECT_EQ(ReadFile(log_), "earlier\r\n12/15/2014,2:05:09 PM,Hello\r\n");
}

TEST_F(ZinDebugTest, LogFileIsBesideTheProgram) {
  // An empty name drops the fixture's choice, and the name is then worked out from the program's
  // path: QVWebExp becomes QVWebExp.log in the same folder.
  SetLogFileName("");
  {
    PlatformOverrides overrides;
    overrides.program_path = (folder_ / "QVWebExp").string();
    overrides.user_state = (folder_ / "state").string();
    ScopedPlatformOverrides scoped(overrides);
    EXPECT_EQ(LogFileName(), (folder_ / "QVWebExp.log").string());
  }
  {
    PlatformOverrides overrides;
    overrides.program_path = "";
    // The overrides of the block above ended with it, so this block sees just its own empty
    // program path.
    ScopedPlatformOverrides scoped(overrides);
    EXPECT_EQ(LogFileName(), "");
    LogMessage("Hello");  // no file at all: the failure becomes a trace
    ASSERT_EQ(traces_.size(), 1u);
    EXPECT_EQ(traces_[0].category, 0);
  }
}

// An installed program's folder is not the user's to write: the log goes to
// the user's state folder, made when missing, rather than nowhere. As an
// ordinary user, since root writes a folder whatever its mode.
TEST_F(ZinDebugTest, LogOfProgramInUnwritableFolderGoesToUserStateFolder) {
  SetLogFileName("");
  const fs::path program_folder = folder_ / "bin";
  fs::create_directory(program_folder);
  const fs::path expected = folder_ / "state" / "kestal" / "QVWebExp.log";
  // The callback returns a description of the first mismatch, or an empty text when everything
  // held, and the assertion is made outside. The traces are looked at inside, where they arise,
  // while the log file can be read afterwards.
  const std::string failed = AsOrdinaryUser({folder_.string()}, [&]() -> std::string {
    // Read and search rights remain, so the folder can be entered but no log file can be created
    // in it.
    fs::permissions(program_folder, fs::perms::owner_read | fs::perms::owner_exec);
    PlatformOverrides overrides;
    overrides.program_path = (program_folder / "QVWebExp").string();
    overrides.user_state = (folder_ / "state").string();
    ScopedPlatformOverrides scoped(overrides);
    if (LogFileName() != expected.string()) return "log file " + LogFileName();
    LogMessage("Hello");
    if (!traces_.empty()) return "trace " + traces_[0].text;
    return {};
  });
  EXPECT_EQ(failed, "");
  EXPECT_EQ(ReadFile(expected),
            "\xEF\xBB\xBF"
            "12/15/2014,2:05:09 PM,Hello\r\n");
}

// Installed as <prefix>/bin/<program>, the program logs into the user's state
// folder even where it could write its own folder (root can).
TEST_F(ZinDebugTest, LogOfInstalledProgramGoesToUserStateFolder) {
  SetLogFileName("");
  // The prefix holds bin and share/kestal and stays writable, so a choice made by write access
  // alone would pick prefix/bin and fail the test.
  fs::create_directories(folder_ / "prefix/bin");
  fs::create_directories(folder_ / "prefix/share/kestal");
  PlatformOverrides overrides;
  overrides.program_path = (folder_ / "prefix/bin/QVDesktop").string();
  overrides.user_state = (folder_ / "state").string();
  ScopedPlatformOverrides scoped(overrides);
  EXPECT_EQ(LogFileName(), (folder_ / "state/kestal/QVDesktop.log").string());
}

TEST_F(ZinDebugTest, FormatLogLineUsesShortDateAndLongTime) {
  struct Case {
    rtl::TDateTime when;
    const char* line;
  };
  // The cases cover the turns of the twelve-hour clock: hour 0 is shown as 12 AM and hour 12 as 12
  // PM. Month, day and hour carry no leading zero, while minutes and seconds keep two digits.
  const Case cases[] = {
      {rtl::EncodeDateTime(2014, 12, 15, 14, 5, 9), "12/15/2014,2:05:09 PM,x"},
      {rtl::EncodeDateTime(2015, 1, 2, 0, 0, 0), "1/2/2015,12:00:00 AM,x"},
      {rtl::EncodeDateTime(2015, 1, 2, 12, 30, 0), "1/2/2015,12:30:00 PM,x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The clock refers to the current case, so it is set anew in each round before the line is
    // formatted.
    SetLogClock([&] { return c.when; });
    EXPECT_EQ(FormatLogLine("x"), c.line);
  }
}

TEST_F(ZinDebugTest, UnwritableLogFileBecomesCategoryZeroTrace) {
  // The parent folder does not exist. For a name set explicitly it is not created, so opening the
  // file fails.
  const fs::path missing_folder_log = folder_ / "missing" / "QVWebExp.log";
  SetLogFileName(missing_folder_log.string());
  LogMessage("Hello");
  EXPECT_FALSE(fs::exists(missing_folder_log));
  ASSERT_EQ(traces_.size(), 1u);
  EXPECT_EQ(traces_[0].category, 0);
  const std::string expected_start =
      "SaveLogMessage - Exception in SaveLogMessage.  Unable to open log file \"" +
      missing_folder_log.string() + "\"\r\n    12/15/2014,2:05:09 PM,Hello\r\n    exception: ";
  // The text after "exception: " comes from the failure itself, so just the fixed start is
  // compared, and the next line checks that something follows it.
  EXPECT_EQ(traces_[0].text.substr(0, expected_start.size()), expected_start);
  EXPECT_GT(traces_[0].text.size(), expected_start.size());
}

TEST_F(ZinDebugTest, FailingWriterIsSkippedAndLaterWritersStillWrite) {
  Writers().throwing->active = true;
  Writers().capturing->active = true;
  EXPECT_NO_THROW(LogMessage("Hello"));
  // The capturing writer keeps texts from earlier tests, so the newest one is read. Writers get
  // the line without the CR LF that the file receives.
  EXPECT_EQ(Writers().capturing->texts.back(), "12/15/2014,2:05:09 PM,Hello");
  EXPECT_TRUE(fs::exists(log_));
}

TEST_F(ZinDebugTest, ExceptionReportHasHeaderLinesThenStack) {
  Writers().capturing->active = true;
  for (const char* extra : {"while exporting", ""}) {
    SCOPED_TRACE(extra);
    Writers().capturing->texts.clear();
    try {
      throw rtl::EConvertError("Bad value");
    } catch (const std::exception& e) {
      LogException(e, extra);
    }
    ASSERT_EQ(Writers().capturing->texts.size(), 1u);
    const std::string& report = Writers().capturing->texts[0];
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
    const auto lines = SplitCrLf(report);
    // The four header lines are certain. Stack lines may follow, and their number is not fixed.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "12/15/2014,2:05:09 PM,EConvertError - Bad value");
    EXPECT_EQ(lines[1], extra);
    EXPECT_EQ(lines[2].rfind("Operating System: ", 0), 0u);
    EXPECT_GT(lines[2].size(), std::strlen("Operating System: "));
    EXPECT_EQ(lines[3], std::string("Build Number: ") + rtl::build::kFileVersion);
  }
  // The writer's own line break leaves an empty line after the report.
  const std::string file = ReadFile(log_);
  EXPECT_EQ(file.substr(file.size() - 4), "\r\n\r\n");
}

TEST_F(ZinDebugTest, ExceptionReportCarriesTheContext) {
  Writers().capturing->active = true;
  rtl::EDatabaseError error("Deadlock");
  error.SetContext("UPDATE CEMPLOT SET CODE = 'A'");
  LogException(error);
  const auto lines = SplitCrLf(Writers().capturing->texts.back());
  ASSERT_GE(lines.size(), 5u);
  // The context takes the line after the build number, and the report has it because SetContext
  // was called before logging.
  EXPECT_EQ(lines[4], "Context: UPDATE CEMPLOT SET CODE = 'A'");
}

TEST_F(ZinDebugTest, TraceHelpersReachTheSink) {
  // Without a category the trace gets 0. Of the six calls here, the two with a false condition are
  // dropped, which leaves four traces.
  DebugTrace("general");
  DebugTraceIf(false, "never", 8);
  DebugTraceIf(true, "statement", 8);
  DebugTraceFmt(7, "SELECT * FROM {} WHERE ID = {}", "CEMOCC", 12);
  DebugTraceFmtIf(false, 7, "never {}", 1);
  DebugTraceException(rtl::EConvertError("Bad value"), 6);
  ASSERT_EQ(traces_.size(), 4u);
  EXPECT_EQ(traces_[0].category, 0);
  EXPECT_EQ(traces_[1].text, "statement");
  EXPECT_EQ(traces_[1].category, 8);
  EXPECT_EQ(traces_[2].text, "SELECT * FROM CEMOCC WHERE ID = 12");
  EXPECT_EQ(traces_[2].category, 7);
  EXPECT_EQ(traces_[3].text, "12/15/2014,2:05:09 PM,EConvertError - Bad value");
  EXPECT_EQ(traces_[3].category, 6);
}

TEST_F(ZinDebugTest, FailingSinkDoesNotRaise) {
  // This replaces the fixture's collecting sink. TearDown still restores the one saved in SetUp,
  // so the throwing sink does not reach other tests.
  SetTraceSink([](int, std::string_view) { throw std::runtime_error("sink broke"); });
  EXPECT_NO_THROW(DebugTrace("text", 0));
}

TEST_F(ZinDebugTest, TraceWithoutViewerIsDropped) {
  EXPECT_EQ(TraceSocketPath(), (folder_ / "zin-trace.sock").string());
  EXPECT_NO_THROW(DebugTrace("nobody listens", 8));
}

TEST_F(ZinDebugTest, RuntimeFolderOpenToOthersGetsNoTraces) {
  // Read and search rights for the group are enough for the socket path to come back empty.
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(TraceSocketPath(), "");
}

// Plays the viewer on a real Unix socket and compares the raw bytes of a record: category and text
// length as four bytes each, lowest byte first, then the text. The fixture's sink stays installed
// meanwhile, so the socket is served alongside it.
TEST_F(ZinDebugTest, ViewerReceivesCategoryAndUtf8ByteCount) {
  const std::string path = TraceSocketPath();
  ASSERT_FALSE(path.empty());
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path has to fit into sun_path. The short folder name under /tmp sees to that: the whole
  // path has 34 characters.
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Listening starts before the thread does, so a connection made early waits in the queue until
  // accept takes it.
  ASSERT_EQ(listen(listener, 4), 0);

  // The viewer: reads two records, each on its own connection.
  std::vector<std::string> records;
  std::thread viewer([&] {
    for (int i = 0; i < 2; ++i) {
      const int connection = accept(listener, nullptr, nullptr);
      if (connection < 0) return;
      std::string bytes;
      char buffer[256];
      // A record ends when the sender closes its connection, so read is repeated until it returns
      // 0.
      for (ssize_t n; (n = read(connection, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
      close(connection);
      records.push_back(bytes);
    }
  });
  const std::string statement = "UPDATE CEMOCC SET LASTNAME = 'Zoë'";
  DebugTrace(statement, 8);
  DebugTrace("", -1);
  // The thread ends after two connections, and joining it first makes its records visible here.
  viewer.join();
  close(listener);

  ASSERT_EQ(records.size(), 2u);
  // The length 8 is given because the header contains zero bytes, at which a plain C string would
  // end.
  const std::string expected_header("\x08\x00\x00\x00\x23\x00\x00\x00", 8);
  ASSERT_EQ(statement.size(), 0x23u);  // 34 characters, 35 bytes
  EXPECT_EQ(records[0], expected_header + statement);
  // Category -1 is sent as a signed 32-bit number, hence four FF bytes. An empty text still
  // produces a header, with length 0.
  EXPECT_EQ(records[1], std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 8));
}

}  // namespace
}  // namespace zin
