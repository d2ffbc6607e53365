#include "commons/reports/ReportNavigation.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace zin::reports {

namespace {

bool IsText(const Component& component) {
  switch (component.kind) {
    case ComponentKind::Image:
    case ComponentKind::DBImage:
    case ComponentKind::Line:
    case ComponentKind::Shape:
      return false;
    default:
      return true;
  }
}

}  // namespace

std::vector<TextMatch> FindReportText(const LaidOutReport& report, const std::string& text) {
  std::vector<TextMatch> matches;
  const QString wanted = QString::fromStdString(text);
  if (wanted.isEmpty()) return matches;
  for (std::size_t page = 0; page < report.pages.size(); ++page) {
    const std::vector<PlacedItem>& items = report.pages[page].items;
    for (std::size_t item = 0; item < items.size(); ++item) {
      const PlacedItem& placed = items[item];
      if (placed.component == nullptr || !IsText(*placed.component)) continue;
      if (QString::fromStdString(placed.text).contains(wanted, Qt::CaseInsensitive))
        matches.push_back({page, item});
    }
  }
  return matches;
}

std::vector<OutlineEntry> ReportOutline(const LaidOutReport& report) {
  std::vector<OutlineEntry> outline;
  // Which group's header each component belongs to (0 the outermost).
  std::unordered_map<const Component*, int> header_level;
  if (report.report != nullptr) {
    const std::vector<Group>& groups = report.report->groups;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (!groups[g].header) continue;
      for (const Component& component : groups[g].header->components)
        header_level[&component] = static_cast<int>(g);
    }
  }
  std::map<int, std::string> last_text;  // by group, across pages
  for (std::size_t page = 0; page < report.pages.size(); ++page) {
    outline.push_back({"Page " + std::to_string(page + 1), page, 0});
    // One printed header is the items of one group whose band starts at the
    // same place on the page; collected in the order they print.
    struct Printed {
      int group;
      double band_top;
      std::string text;      // the values it prints
      std::string captions;  // its fixed texts
    };
    std::vector<Printed> printed;
    for (const PlacedItem& placed : report.pages[page].items) {
      if (placed.component == nullptr) continue;
      const auto found = header_level.find(placed.component);
      if (found == header_level.end() || !IsText(*placed.component)) continue;
      const double band_top = placed.top - placed.component->top;
      auto same = std::find_if(printed.begin(), printed.end(), [&](const Printed& p) {
        return p.group == found->second && std::fabs(p.band_top - band_top) < 0.01;
      });
      if (same == printed.end()) {
        printed.push_back({found->second, band_top, {}, {}});
        same = printed.end() - 1;
      }
      if (placed.text.empty()) continue;
      std::string& into =
          placed.component->kind == ComponentKind::Label ? same->captions : same->text;
      if (!into.empty()) into += ' ';
      into += placed.text;
    }
    for (Printed& header : printed) {
      // A header names its group by the values it prints (the cemetery, the
      // section); its column headings would only repeat on every line.
      if (header.text.empty()) header.text = header.captions;
      if (header.text.empty() || last_text[header.group] == header.text) continue;
      last_text[header.group] = header.text;
      // A new outer value starts its inner groups afresh, even when an inner
      // text repeats under it.
      for (auto inner = last_text.upper_bound(header.group); inner != last_text.end(); ++inner)
        inner->second.clear();
      outline.push_back({header.text, page, header.group + 1});
    }
  }
  return outline;
}

}  // namespace zin::reports
