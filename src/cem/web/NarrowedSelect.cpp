#include "cem/web/NarrowedSelect.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "rtl/SysUtils.h"

namespace cem {

namespace {

bool HoldsWord(std::string_view text, std::string_view word) {
  const auto found =
      std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
      });
  return found != text.end();
}

}  // namespace

std::optional<std::vector<std::string>> NarrowedSelect(const std::vector<std::string>& lines,
                                                       const TableDescriptor& table,
                                                       const std::vector<bool>& read) {
  if (lines.size() < 2 || read.size() != static_cast<std::size_t>(table.ColumnCount())) {
    return std::nullopt;
  }
  const std::string name(table.name);
  const std::string first = rtl::Trim(lines[0]);
  // "select *" of the one table named by the from line, or "select <table>.*"
  // over any from text: either way a projection of the table's own columns.
  const bool every_column =
      rtl::SameText(first, "select *") && rtl::SameText(rtl::Trim(lines[1]), "from " + name);
  const bool qualified = rtl::SameText(first, "select " + name + ".*");
  if (!every_column && !qualified) return std::nullopt;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Rows of another select, or an order by a column's position in the list.
    if (HoldsWord(lines[i], "union") || HoldsWord(lines[i], "order by")) return std::nullopt;
  }
  std::string select = "       select ";
  bool any = false;
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (!read[i]) continue;
    if (any) select += ", ";
    if (qualified) select += name + ".";
    select += table.columns[i].name;
    any = true;
  }
  if (!any) return std::nullopt;
  std::vector<std::string> narrowed = lines;
  narrowed.front() = std::move(select);
  return narrowed;
}

}  // namespace cem
