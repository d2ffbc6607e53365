/*
 * One table, kColumns, drives the list: the position of an entry is the column number used by the
 * display switch, the sort lookup, the default visibility and the constants in the class. Moving
 * an entry therefore means changing the switch cases and those constants with it. Columns and
 * ColumnIdentities turn the table into what the list model takes, and the texts are made later,
 * when the model asks for a row.
 */
#include "cem/ui/graves/QVMGWListViewExecUnit.h"

#include <QTableView>
#include <array>

#include "cem/ddl/QvListCemplotModels.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/CemeteryLevelNames.h"
#include "commons/utils/ZinSysUtils.h"

namespace cem {

namespace {

// The two order lists must name the same values in the same sequence, one as database fields and
// the other as row properties. The location, for instance, has five levels in both. Both are empty
// for a column that offers no order.
struct ColumnSpec {
  const char* name;
  const char* header;
  int width;
  const char* order_by_field_name;
  const char* order_by_property_name;
  bool shown;
};

// Index 0 is the hidden column that carries the row.
//
// The reserved names are ordered by their upper-case copy, so the page keys
// must come from that copy as well: taken from the mixed-case names, the next
// page would start at a key the order does not use and skip or repeat rows.
constexpr std::array<ColumnSpec, TQVMGWListViewExec::kColumnCount> kColumns{{
    {"cxgvDisplay_Data", "", 0, "", "", false},
    {"cxgvDisplay_Location", "Location", 150,
     "qv_list_cemplot.level1,qv_list_cemplot.level2,qv_list_cemplot.level3,"
     "qv_list_cemplot.level4,qv_list_cemplot.level5",
     "Level1, Level2, Level3, Level4, Level5", true},
    {"cxgvDisplay_Status", "Status", 90, "STATUSNAME_UPPER", "StatusnameUpper", true},
    {"cxgvDisplay_DateofStatus", "Date of Status", 90, "DATEOFSTATUS", "DAteofStatus", false},
    {"cxgvDisplay_OwnerName", "Owner Name", 170, "OWNERNAMES_UPPER", "OwnernamesUpper", true},
    {"cxgvDisplay_OccName", "Occupant Name", 170, "OCCNAMES_UPPER", "OccnamesUpper", true},
    {"cxgvDisplay_RsvdNames", "Reserved Name", 150, "RESERVED_NAMES_UPPER_DN",
     "ReservedNamesUpperDn", true},
    {"cxgvDisplay_DeedNbr", "Deed #", 70, "CERTIFICATENBR_UPPER_DN", "CertificatenbrUpperDn", true},
    {"cxgvDisplay_GraveType", "Grave Type", 100, "SiteTypeName_Upper", "SiteTypeNameUpper", false},
    {"cxgvDisplay_MapTitle", "Map Title", 100, "MapTitle", "MapTitle", false},
    {"cxgvDisplay_AnyImages", "Attachments", 30, "", "", true},
    {"cxgvDisplay_Alert", "A", 24, "", "", false},
}};

}  // namespace

std::string TQVMGWListViewExec::DevExDisplayItem(const TCustomQvListCemplot& row, int column,
                                                 const CemeteryLevelNames& cemeteries) {
  // The case numbers are positions in kColumns. Status, names, deed number and grave type are
  // shown as written, although the table orders them by their upper-case copies.
  switch (column) {
    case 1:
      return TQVListQvPlot::QvLocationOf(row, cemeteries);
    case 2:
      return row.GetStatusname();
    case 3:
      return zin::DateToTextBlank(row.GetDateofstatus());
    case 4:
      return row.GetOwnernames();
    case 5:
      return row.GetOccnames();
    case 6:
      return row.GetReservedNamesDn();
    case 7:
      return TCEMGraveUtils::UnpackDeedOrCertNbr(row.GetCertificatenbrDn());
    case 8:
      return row.GetSitetypename();
    case 9:
      return row.GetMaptitle();
    case 10:
      // A mark for a grave with attachments.
      return row.GetAttachmentsYn() == "y" ? "x" : "";
    case 11:
      // The mark tells only that there are alerts: one and five both show a single "!".
      return row.GetAlertCount() > 0 ? "!" : "";
    default:
      return {};
  }
}

std::vector<zin::BrowseListColumn> TQVMGWListViewExec::Columns(
    const CemeteryLevelNames& cemeteries) {
  std::vector<zin::BrowseListColumn> columns;
  for (int i = 0; i < kColumnCount; ++i) {
    const ColumnSpec& spec = kColumns[static_cast<std::size_t>(i)];
    zin::BrowseListColumn column;
    column.header = spec.header;
    column.width = spec.width;
    column.order_by_field_name = spec.order_by_field_name;
    column.order_by_property_name = spec.order_by_property_name;
    if (i == kAttachmentsColumn || i == kAlertColumn) {
      column.alignment = Qt::AlignCenter;
    }
    if (i != 0) {
      // `i` is copied, but `cemeteries` is held by reference, so it must outlive the columns. In
      // return, level names loaded later appear without the columns being built again.
      column.text = [i, &cemeteries](const zin::TCustomModel& row) {
        // Casting to a reference raises std::bad_cast for a row of another type, so a list with
        // these columns may hold grave list rows only.
        return DevExDisplayItem(dynamic_cast<const TCustomQvListCemplot&>(row), i, cemeteries);
      };
    } else {
      column.text = [](const zin::TCustomModel&) { return std::string(); };
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

std::vector<zin::BrowseListColumnIdentity> TQVMGWListViewExec::ColumnIdentities() {
  std::vector<zin::BrowseListColumnIdentity> identities;
  // Runs over the same positions as Columns, since the two results are handed over together and
  // matched by place. The flag is false for column 0 alone.
  for (int i = 0; i < kColumnCount; ++i) {
    identities.push_back({kColumns[static_cast<std::size_t>(i)].name, i != 0});
  }
  return identities;
}

void TQVMGWListViewExec::FieldAndPropertyForColumn(int column_index,
                                                   std::string& order_by_field_name,
                                                   std::string& order_by_property_name,
                                                   std::string& sort_error_msg) {
  sort_error_msg.clear();
  // An index out of range leaves before the strings are touched, so the caller keeps its present
  // order. Column 2 gives "STATUSNAME_UPPER" and "StatusnameUpper".
  if (column_index < 1 || column_index >= kColumnCount) return;
  const ColumnSpec& spec = kColumns[static_cast<std::size_t>(column_index)];
  order_by_field_name = spec.order_by_field_name;
  order_by_property_name = spec.order_by_property_name;
}

void TQVMGWListViewExec::SetDefaultListViewColumnHeadings() {
  // Without a view there is nothing to lay out, and the call does nothing.
  if (FcxgvDisplay == nullptr) return;
  for (int i = 0; i < kColumnCount; ++i) {
    // Sets each column, not just the hidden ones, so that a column the person has hidden comes
    // back as well.
    FcxgvDisplay->setColumnHidden(i, !kColumns[static_cast<std::size_t>(i)].shown);
  }
}

}  // namespace cem
