/*
 * Spools laid-out pages through a temporary file in raw binary form, then replays them to the
 * wrapped sink. Begin opens the file, Take appends one page through WritePage, and End rewinds,
 * reads the pages back in the same order with ReadPage and passes them on. The calls must come in
 * that order, sharing the one stream in file_. The records carry no tags, so WritePage and
 * ReadPage must agree on every field's order and type.
 */
#include "commons/reports/PageSpool.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "commons/reports/ReportModel.h"

namespace zin::reports {

namespace {

// Records: per page its item count, then per item its component's address
// (the report outlives the spool), its place, height, text, lines and flags.
class Writer {
 public:
  explicit Writer(std::FILE* file) : file_(file) {}

  void Raw(const void* data, std::size_t size) {
    if (size > 0 && std::fwrite(data, 1, size, file_) != size)
      throw EReportError("Cannot write the report's pages to a temporary file");
  }
  template <class T>
  void Value(const T& value) {
    Raw(&value, sizeof value);
  }
  // The length goes first because the bytes have no terminator: "ab" takes ten bytes, eight for
  // the count 2 and two for the text.
  void Text(const std::string& text) {
    Value<std::uint64_t>(text.size());
    Raw(text.data(), text.size());
  }

 private:
  std::FILE* file_;
};

class Reader {
 public:
  explicit Reader(std::FILE* file) : file_(file) {}

  void Raw(void* data, std::size_t size) {
    if (size > 0 && std::fread(data, 1, size, file_) != size)
      throw EReportError("Cannot read the report's pages back from their temporary file");
  }
  template <class T>
  T Value() {
    T value{};
    Raw(&value, sizeof value);
    return value;
  }
  std::string Text() {
    std::string text(Value<std::uint64_t>(), '\0');
    Raw(text.data(), text.size());
    return text;
  }

 private:
  std::FILE* file_;
};

void WritePage(Writer& out, const LaidOutPage& page) {
  out.Value<std::uint64_t>(page.items.size());
  for (const PlacedItem& item : page.items) {
    out.Value(reinterpret_cast<std::uintptr_t>(item.component));
    out.Value(item.left);
    out.Value(item.top);
    out.Value<std::uint8_t>(item.height.has_value());
    // Written even when the height is absent, as 0.0, so that ReadPage can read the same fields
    // for every item; the flag before it tells the two cases apart.
    out.Value(item.height.value_or(0.0));
    out.Text(item.text);
    out.Value<std::uint64_t>(item.lines.size());
    for (const std::string& line : item.lines) out.Text(line);
    out.Value(item.line_height);
    out.Value<std::uint8_t>(item.continued);
  }
}

void ReadPage(Reader& in, LaidOutPage& page) {
  // Clearing before the resize gives fresh items. End reuses one page, and an old item would keep
  // its height, since that is assigned only when the flag is set.
  page.items.clear();
  page.items.resize(in.Value<std::uint64_t>());
  for (PlacedItem& item : page.items) {
    item.component = reinterpret_cast<const Component*>(in.Value<std::uintptr_t>());
    item.left = in.Value<double>();
    item.top = in.Value<double>();
    const bool has_height = in.Value<std::uint8_t>() != 0;
    const double height = in.Value<double>();
    if (has_height) item.height = height;
    item.text = in.Text();
    item.lines.resize(in.Value<std::uint64_t>());
    for (std::string& line : item.lines) line = in.Text();
    item.line_height = in.Value<double>();
    item.continued = in.Value<std::uint8_t>() != 0;
  }
}

}  // namespace

void PageSpool::CloseFile::operator()(std::FILE* file) const {
  // Closing removes the unnamed file; nothing of it is wanted any more.
  std::fclose(file);
}

PageSpool::PageSpool(PageSink& out) : out_(out) {}

PageSpool::~PageSpool() = default;

void PageSpool::Begin(const LaidOutReport& report, std::size_t) {
  // Only the address is kept, so the report must stay alive until End passes it on.
  report_ = &report;
  const auto fail = [] {
    throw EReportError("Cannot make a temporary file for the report's pages: " +
                       std::string(std::strerror(errno)));
  };
  // In the temporary folder the environment names ($TMPDIR), unnamed at
  // once, so that nothing stays behind however the run ends.
  std::error_code no_folder;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(no_folder);
  std::string name =
      ((no_folder ? std::filesystem::path("/tmp") : folder) / "report-pages.XXXXXX").string();
  // mkstemp writes the chosen name over the X's, hence the mutable string.
  const int descriptor = ::mkstemp(name.data());
  if (descriptor < 0) fail();
  ::unlink(name.c_str());
  // On success the stream owns the descriptor, and closing the stream closes both.
  file_.reset(::fdopen(descriptor, "w+b"));
  if (!file_) {
    ::close(descriptor);
    fail();
  }
}

void PageSpool::Take(LaidOutPage& page, std::size_t) {
  Writer out(file_.get());
  WritePage(out, page);
}

void PageSpool::End(std::size_t page_count) {
  // Flushing brings out write errors still held in the buffer. The seek also serves the stream,
  // which needs repositioning between writing and reading.
  if (std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0)
    throw EReportError("Cannot write the report's pages to a temporary file");
  out_.Begin(*report_, page_count);
  Reader in(file_.get());
  LaidOutPage page;
  for (std::size_t index = 0; index < page_count; ++index) {
    ReadPage(in, page);
    // The index counts from zero, so the first of three pages gets "Page 1 of 3".
    FillPageVariables(page, index, page_count);
    out_.Take(page, index);
  }
  out_.End(page_count);
  file_.reset();
}

}  // namespace zin::reports
