// The error of a save that finds a row it writes no longer as it was read.
//
// A save updates a row only while the columns it writes still hold the values
// they had when the row was read; when another user changed one of them, or
// deleted the row, in the meantime, the save raises EUpdateConflict and the
// unit of work rolls back, so nothing of the save is kept. The error names
// the table and the row's key, says whether the row is gone and, for tables
// that record their last edit, who changed the row last and when. Its message
// is meant for the person who saved. A value; may be copied between threads.
#pragma once

#include <optional>
#include <string>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace zin {

class EUpdateConflict : public rtl::EDatabaseError {
 public:
  // Who edited a row last and when, as the row records it now.
  struct LastEdit {
    std::string user;
    rtl::TDateTime date;
  };

  // A row that another user deleted: `table` is its table's name, `key` its
  // key condition ("LINK_ID = 5").
  static EUpdateConflict Deleted(std::string table, std::string key);
  // A row that another user changed; `last_edit` is empty for a table that
  // does not record its edits.
  static EUpdateConflict Changed(std::string table, std::string key,
                                 std::optional<LastEdit> last_edit);

  const char* ClassName() const noexcept override { return "EUpdateConflict"; }

  const std::string& Table() const noexcept { return table_; }
  const std::string& Key() const noexcept { return key_; }
  bool RowDeleted() const noexcept { return deleted_; }
  const std::optional<LastEdit>& LastEdited() const noexcept { return last_edit_; }

 private:
  EUpdateConflict(std::string message, std::string table, std::string key, bool deleted,
                  std::optional<LastEdit> last_edit);

  std::string table_;
  std::string key_;
  bool deleted_;
  std::optional<LastEdit> last_edit_;
};

}  // namespace zin
