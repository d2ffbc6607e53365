// The columns of the graves list: what each shows of a row of the grave list
// view, which order a click on its header asks for, and which are shown
// before the person changes the layout.
//
// Column 0 carries the row itself and is never shown; 1 to 11 are the
// location, status, date of status, owner, occupant and reserved names,
// deed number, grave type, map title, attachments and note alerts. The
// location is written with the level names of the cemeteries read for the
// page (borrowed, owned by the list form). The view is borrowed. UI thread
// only.
#pragma once

#include <string>
#include <vector>

#include "commons/ui/BrowseListModel.h"

class QTableView;

namespace cem {

class CemeteryLevelNames;
class TCustomQvListCemplot;

class TQVMGWListViewExec {
 public:
  static constexpr int kColumnCount = 12;
  static constexpr int kLocationColumn = 1;
  static constexpr int kAttachmentsColumn = 10;
  static constexpr int kAlertColumn = 11;

  explicit TQVMGWListViewExec(QTableView* view) : FcxgvDisplay(view) {}
  TQVMGWListViewExec(const TQVMGWListViewExec&) = delete;
  TQVMGWListViewExec& operator=(const TQVMGWListViewExec&) = delete;

  // The twelve columns, their texts made from a grave list row, and their
  // component names (column 0 is not offered to the person).
  static std::vector<zin::BrowseListColumn> Columns(const CemeteryLevelNames& cemeteries);
  static std::vector<zin::BrowseListColumnIdentity> ColumnIdentities();
  // The text of one column for a row; empty outside 1 .. 11.
  static std::string DevExDisplayItem(const TCustomQvListCemplot& row, int column,
                                      const CemeteryLevelNames& cemeteries);
  // The order of a sortable column (1 .. 9); both emptied for 10 and 11, both
  // left as they were for any other index. The message is always emptied.
  static void FieldAndPropertyForColumn(int column_index, std::string& order_by_field_name,
                                        std::string& order_by_property_name,
                                        std::string& sort_error_msg);
  // Shows 1, 2, 4, 5, 6, 7 and 10 and hides the others.
  void SetDefaultListViewColumnHeadings();

 private:
  QTableView* FcxgvDisplay;
};

}  // namespace cem
