#include "commons/reports/ReportTable.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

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

// Given a size this small (mm) or smaller, a component shows no readable
// text: it is a counter or a script kept out of sight. A size of 0 is unset.
constexpr double kLeastVisibleSize = 1.0;

bool ShowsText(const Component& c) {
  const auto tiny = [](double size) { return size > 0 && size <= kLeastVisibleSize; };
  return !tiny(c.width) && !tiny(c.height);
}

bool IsDataBound(const Component& c) {
  return c.kind == ComponentKind::DBText || c.kind == ComponentKind::DBMemo;
}

// The caption of `c` in `band`: of its visible labels that start at the
// left edge of `c` (within a millimetre), the lowest, and only above `c`
// when `c` is in that band.
const Component* CaptionIn(const Band& band, const Component& c, bool above_only) {
  const Component* best = nullptr;
  for (const Component& label : band.components) {
    if (label.kind != ComponentKind::Label || !label.visible || label.caption.empty()) continue;
    // "Selection:" prompts the value beside it; it heads no column.
    if (label.caption.back() == ':') continue;
    if (label.left < c.left - kLeastVisibleSize || label.left > c.left + kLeastVisibleSize)
      continue;
    if (above_only && label.top >= c.top) continue;
    if (!best || label.top > best->top) best = &label;
  }
  return best;
}

// The band that holds the column captions of `details`: of the group
// headers (innermost first), the title and the page header, the one with a
// caption over the most of them. Null when none has one.
const Band* CaptionBand(const Report& report, const std::vector<const Component*>& details) {
  std::vector<const Band*> bands;
  for (auto group = report.groups.rbegin(); group != report.groups.rend(); ++group)
    if (group->header) bands.push_back(&*group->header);
  if (report.title) bands.push_back(&*report.title);
  if (report.page_header) bands.push_back(&*report.page_header);
  const Band* best = nullptr;
  std::size_t best_count = 0;
  for (const Band* band : bands) {
    const auto count = static_cast<std::size_t>(
        std::count_if(details.begin(), details.end(),
                      [&](const Component* c) { return CaptionIn(*band, *c, false); }));
    if (count > best_count) {
      best = band;
      best_count = count;
    }
  }
  return best;
}

// A field's name as words: "BurialTypeName" and "Burial_Type_Name" read
// "Burial Type Name".
std::string FieldDisplayName(const std::string& field) {
  std::string words;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char ch = field[i];
    if (ch == '_') {
      if (!words.empty() && words.back() != ' ') words += ' ';
      continue;
    }
    if (i > 0 && std::isupper(static_cast<unsigned char>(ch)) &&
        std::islower(static_cast<unsigned char>(field[i - 1])))
      words += ' ';
    words += ch;
  }
  return words;
}

std::string SheetHeader(const Component& c, const Band* caption_band, bool above_only) {
  if (caption_band)
    if (const Component* label = CaptionIn(*caption_band, c, above_only)) return label->caption;
  if (!c.user_name.empty()) return c.user_name;
  if (IsDataBound(c) && !c.field.empty()) return FieldDisplayName(c.field);
  return c.name;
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
      // A band split at a page's end carries on its record's row.
      const bool carries_on = item.continued && !table.rows.empty();
      if ((found->second < next && !carries_on) || table.rows.empty()) {
        table.rows.emplace_back(table.header.size());
      }
      table.rows.back()[found->second] = item.text;
      next = found->second + 1;
    }
  }
  return table;
}

ReportTable SheetTable(const Report& report, const LaidOutReport& laid_out) {
  ReportTable table;
  if (!report.detail) return table;
  struct Cell {
    std::string text;
    rtl::Variant value;
  };
  const bool take_all = !AnySaved(report.detail);
  std::vector<const Component*> details;
  std::vector<std::pair<std::string, std::string>> detail_fields;  // pipeline, field
  for (const Component& c : report.detail->components) {
    if (!c.visible || !ShowsText(c) || !(take_all ? PrintsText(c) : c.save)) continue;
    details.push_back(&c);
    if (IsDataBound(c)) detail_fields.emplace_back(c.pipeline, c.field);
  }
  if (details.empty()) return table;
  // Group columns first, outermost group first, but for a field the detail
  // prints too; their cells hold the value of the header printed last.
  std::map<const Component*, std::size_t> group_columns;
  for (const Group& group : report.groups) {
    if (!group.header || !group.header->visible) continue;
    for (const Component& c : group.header->components) {
      if (!c.visible || !IsDataBound(c) || !ShowsText(c)) continue;
      if (std::find(detail_fields.begin(), detail_fields.end(),
                    std::make_pair(c.pipeline, c.field)) != detail_fields.end())
        continue;
      group_columns.emplace(&c, table.header.size());
      table.header.push_back(SheetHeader(c, &*group.header, true));
    }
  }
  const std::size_t first_detail = table.header.size();
  std::map<const Component*, std::size_t> columns;
  const Band* caption_band = CaptionBand(report, details);
  for (const Component* c : details) {
    columns.emplace(c, table.header.size());
    table.header.push_back(SheetHeader(*c, caption_band, false));
  }
  std::vector<Cell> groups(first_detail);
  std::size_t next = 0;
  for (const LaidOutPage& page : laid_out.pages) {
    for (const PlacedItem& item : page.items) {
      if (const auto group = group_columns.find(item.component); group != group_columns.end()) {
        groups[group->second] = {item.text, item.value};
        continue;
      }
      const auto found = columns.find(item.component);
      if (found == columns.end()) continue;
      // A band split at a page's end carries on its record's row.
      const bool carries_on = item.continued && !table.rows.empty();
      if ((found->second < next && !carries_on) || table.rows.empty()) {
        table.rows.emplace_back(table.header.size());
        table.values.emplace_back(table.header.size());
        for (std::size_t g = 0; g < first_detail; ++g) {
          table.rows.back()[g] = groups[g].text;
          table.values.back()[g] = groups[g].value;
        }
      }
      table.rows.back()[found->second] = item.text;
      table.values.back()[found->second] = item.value;
      next = found->second + 1;
    }
  }
  return table;
}

}  // namespace zin::reports
