// Finding one's way through laid-out pages (ReportLayout.h): the placed texts
// that hold a searched text, and the outline of pages and group headers the
// preview lists to jump to. Plain functions over the pages; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "commons/reports/ReportLayout.h"

namespace zin::reports {

// A placed text that holds the searched text.
struct TextMatch {
  std::size_t page = 0;
  std::size_t item = 0;  // index into the page's items
};

// Every placed text (labels, data texts, memos, variables; no pictures) that
// holds `text`, compared without regard to case, in page and placing order.
// No match for an empty text.
std::vector<TextMatch> FindReportText(const LaidOutReport& report, const std::string& text);

// One line of the outline: a page (level 0), or a group header printed on it
// (level 1 for the outermost group, 2 for the next, ...).
struct OutlineEntry {
  std::string text;
  std::size_t page = 0;
  int level = 0;
};

// "Page 1", then the headers of the groups that start on page 1, then "Page 2"
// and so on. A header's text is the values it prints (all but its labels)
// joined by blanks, in placing order, or its labels when it prints no value;
// a header reprinted at the top of a further page (the same text as the last
// one of its group) is left out, so that each group is listed once, where it
// starts.
std::vector<OutlineEntry> ReportOutline(const LaidOutReport& report);

}  // namespace zin::reports
