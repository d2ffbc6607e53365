// The mass edit of graves as a use case, without any screen: the graves a
// condition selects, read with the five values a mass edit may change (grave
// type, status, date of status, its estimate flag, purchase price), and the
// save of new values for many graves, grave by grave, each in a transaction
// of its own.
//
// Values are typed. What a person typed becomes a value through
// `ReadMassEditDate` and `ReadMassEditPrice`, which refuse a text that is no
// date or an amount the currency cannot hold, naming the field and the text;
// nothing typed is ever written as the blank date or as 0 instead.
//
// A save writes a grave through the engine's mutator of CEMPLOT, as the
// store's unit of work does: it assigns only the columns whose value changes,
// and only while each of them still holds the value read for the review. A
// grave that another user changed in one of those columns, or deleted, after
// it was read is left as it is and reported; changes of other columns are
// kept. The service borrows the store, which must outlive it. One thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ddl/UpdateConflict.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace cem {

class TStorage;

// The values of a grave that a mass edit changes.
struct GraveMassEditValues {
  std::int32_t site_type_code = 0;
  std::int32_t status_code = 0;
  rtl::TDateTime date_of_status = zin::kBlankDate;
  bool date_of_status_est = false;
  rtl::Currency purchase_price;

  bool operator==(const GraveMassEditValues&) const = default;
};

// One grave: its key, its cemetery, the values read for the review and the
// values to write.
struct GraveMassEditGrave {
  std::string code;
  std::string level1;
  // Levels 2 to 5 as stored (packed).
  std::string level2, level3, level4, level5;
  std::int32_t plot_id = 0;
  GraveMassEditValues read;
  // The estimate flag's text as stored ("Y", "N", "YES", ...): a save finds
  // the grave unchanged only while the column still holds it.
  std::string est_as_read = "N";
  GraveMassEditValues wanted;
};

// A grave the save left alone because another user changed or deleted it
// after it was read.
struct GraveMassEditConflict {
  // The grave's position in the saved list.
  std::size_t index;
  // Names the grave's key, whether it is gone and, when it was changed, who
  // changed it last and when.
  zin::EUpdateConflict error;
};

struct GraveMassEditResult {
  int changed = 0;
  // The position of the first grave written, if any was.
  std::optional<std::size_t> first_changed;
  std::vector<GraveMassEditConflict> conflicts;
};

// A code a mass edit offers: its number and its name.
struct GraveMassEditCode {
  std::int32_t code = 0;
  std::string name;

  bool operator==(const GraveMassEditCode&) const = default;
};

// The grave types and the grave statuses a mass edit offers.
struct GraveMassEditCodes {
  std::vector<GraveMassEditCode> site_types;
  std::vector<GraveMassEditCode> statuses;
};

// Current and total, after each grave.
using GraveMassEditProgress = std::function<void(int current, int total)>;

class GraveMassEdit {
 public:
  // `store` is borrowed; it must be open.
  explicit GraveMassEdit(TStorage& store);
  GraveMassEdit(const GraveMassEdit&) = delete;
  GraveMassEdit& operator=(const GraveMassEdit&) = delete;

  // The graves of CEMPLOT (alias p) that `condition` selects ("" selects
  // every grave), in level order, each with `wanted` equal to `read`. Read on
  // a short transaction of its own; raises the access layer's error.
  std::vector<GraveMassEditGrave> ReadGraves(const std::string& condition);

  // The number of graves of CEMPLOT (alias p) that `condition` selects (""
  // counts every grave). Read on a short transaction of its own; raises the
  // access layer's error.
  int CountGraves(const std::string& condition);

  // The grave types and statuses (codes above 0), each list by name. Read on
  // one short transaction; raises the access layer's error.
  GraveMassEditCodes ReadCodes();

  // Writes the wanted values of each grave whose wanted values differ from
  // those read, one transaction per grave, committed before the next one
  // starts. A grave changed or deleted by another user since it was read is
  // rolled back, left as it is and listed in the result. Any other error
  // rolls back the grave it happened on and propagates; the graves before it
  // stay written. Runs on the store's default transaction: work left active
  // on it (reads) is rolled back first, never committed.
  GraveMassEditResult Save(std::span<const GraveMassEditGrave> graves,
                           const GraveMassEditProgress& progress = {});

 private:
  TStorage& store_;
};

// The date a person typed for `field`: the blank date for an empty text.
// Raises rules::EValidationException naming the field and the text when the
// text is no date in the short date format.
rtl::TDateTime ReadMassEditDate(std::string_view field, std::string_view text);

// The amount a person typed for `field` ("$", "," and blanks are ignored; an
// amount in parentheses is negative): 0 for an empty text. Raises
// rules::EValidationException naming the field and the text when the text is
// no amount or lies outside what the currency holds.
rtl::Currency ReadMassEditPrice(std::string_view field, std::string_view text);

// The report to the person of the graves a save left alone: one line for
// each, its location (`location` of its index) and what the conflict says.
// Empty when there were none.
std::string GraveMassEditConflictReport(const GraveMassEditResult& result,
                                        const std::function<std::string(std::size_t)>& location);

}  // namespace cem
