// Holds a report's pages on disk while it is laid out, so that "Page n of m"
// can print the page count on every page without the whole report staying
// in memory: each page the layout finishes goes to an unnamed temporary file
// (in $TMPDIR), and once the last is known they are read back one at a time,
// their page variables filled in, and handed on to the real sink (a PDF
// writer, a printer). Memory stays at one page whatever the page count.
//
// The spool keeps what painting reads: components, places, texts, lines.
// Field values (PlacedItem::value, which only spreadsheets read) are not
// kept. Plain C++, no Qt; one layout at a time.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

#include "commons/reports/ReportLayout.h"

namespace zin::reports {

class PageSpool final : public PageSink {
 public:
  // Borrows `out`, which receives Begin, the pages and End once the layout
  // ends.
  explicit PageSpool(PageSink& out);
  ~PageSpool() override;
  PageSpool(const PageSpool&) = delete;
  PageSpool& operator=(const PageSpool&) = delete;

  // Throws EReportError when the temporary file cannot be made or written.
  void Begin(const LaidOutReport& report, std::size_t page_count) override;
  void Take(LaidOutPage& page, std::size_t index) override;
  // Reads the pages back and hands them on; throws EReportError when the
  // file cannot be read, and what `out` throws.
  void End(std::size_t page_count) override;

 private:
  struct CloseFile {
    void operator()(std::FILE* file) const;
  };

  PageSink& out_;
  const LaidOutReport* report_ = nullptr;
  std::unique_ptr<std::FILE, CloseFile> file_;
};

}  // namespace zin::reports
