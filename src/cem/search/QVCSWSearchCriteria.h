// Criteria of the cemetery setup list: name, active or inactive, chosen
// cemeteries, and an explicit list of cemeteries shown whatever the other
// criteria say. One thread.
#pragma once

#include <string>
#include <string_view>

#include "cem/search/CEMSearchCriteria.h"
#include "rtl/StringList.h"

namespace cem {

enum class TStatusType { stActive, stInactive, stAll };

class TQVCSWSearchCriteria : public TCEMSearchCriteria {
  RTL_DECLARE_CLASS(TQVCSWSearchCriteria)

  // Status stActive until Clear.
  TQVCSWSearchCriteria() = default;

  // Name and list empty, Status stAll, explicit codes emptied.
  void Clear();
  void SetDefaultFilter() { Clear(); }
  // Copies the three criteria and the explicit codes.
  void Assign(const rtl::TPersistent* source) override;
  void AddCemToWhereClause(std::string_view code);

  // "Code is not null" and the conditions given, joined by " and "; the
  // explicit codes are an alternative to all of them. Traced.
  std::string GetWhere(std::string_view table_alias) const;
  static std::string GetFrom() { return " from qv_list_cemcf "; }

  const rtl::TStringList& CemCodeList() const { return FCemCodeList; }

  std::string CemeteryCode;
  TStatusType Status = TStatusType::stActive;
  std::string CemeteryList;

 private:
  rtl::TStringList FCemCodeList;
};

// " ( W ) or  (column in ('a','b')) ": the explicit keys as an alternative to
// the conditions built so far, which stay one parenthesised alternative.
std::string OrExplicitKeys(const std::string& where, const std::string& column,
                           const rtl::TStringList& keys);

}  // namespace cem
