#include "commons/reports/ReportTable.h"

#include <map>

namespace zin::reports {

namespace {

bool AnySaved(const std::optional<Band>& band) {
  if (!band) return false;
  for (const Component& c : band->components) {
    if (c.save) return true;
  }
  return false;
}

bool PrintsText(const Component& c) {
  switch (c.kind) {
    case ComponentKind::Line:
    case ComponentKind::Shape:
    case ComponentKind::Image:
    case ComponentKind::DBImage:
      return false;
    default:
      return true;
  }
}

}  // namespace

bool ReportSavesAnyComponent(const Report& report) {
  bool saved = AnySaved(report.title) || AnySaved(report.page_header) || AnySaved(report.detail) ||
               AnySaved(report.summary) || AnySaved(report.page_footer);
  for (const Group& group : report.groups)
    saved = saved || AnySaved(group.header) || AnySaved(group.footer);
  return saved;
}

ReportTable DetailTable(const Report& report, const LaidOutReport& laid_out,
                        bool all_when_none_saved) {
  ReportTable table;
  if (!report.detail) return table;
  const bool take_all = all_when_none_saved && !AnySaved(report.detail);
  std::map<const Component*, std::size_t> columns;
  for (const Component& c : report.detail->components) {
    if (!c.visible || !(take_all ? PrintsText(c) : c.save)) continue;
    columns.emplace(&c, table.header.size());
    table.header.push_back(c.user_name.empty() ? c.name : c.user_name);
  }
  // Each print of the detail band places its components in band order, so a
  // column that does not follow the last one starts the next record.
  std::size_t next = 0;
  for (const LaidOutPage& page : laid_out.pages) {
    for (const PlacedItem& item : page.items) {
      const auto found = columns.find(item.component);
      if (found == columns.end()) continue;
      if (found->second < next || table.rows.empty()) {
        table.rows.emplace_back(table.header.size());
      }
      table.rows.back()[found->second] = item.text;
      next = found->second + 1;
    }
  }
  return table;
}

}  // namespace zin::reports
