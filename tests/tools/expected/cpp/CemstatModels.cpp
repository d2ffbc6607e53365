// Generated from schema/tables/cemstat.table by tools/schemagen.py; do not edit.
#include "cem/ddl/CemstatModels.h"

#include <string_view>
#include <variant>

#include "cem/ddl/CEMValidators.h"
#include "rtl/StringList.h"

namespace cem {

namespace {
namespace cemstat_table {

constexpr TableColumn kColumns[] = {
    {"STATUSCODE", "Statuscode", ColumnKind::kInt32, "Integer",
     ColumnDefault::kUnset, "", "ValidateIntegerValue",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateIntegerValue(std::get<std::int32_t>(value), prop_name, results, model);
     },
     false, false, 1,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::int32_t>,
                          static_cast<const TCustomCemstat&>(model).GetStatuscode());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemstat&>(model).SetStatuscode(std::get<std::int32_t>(value));
     }},  // 0
    {"STATUSNAME", "Statusname", ColumnKind::kText, "TQvAllNamesDomain",
     ColumnDefault::kEmpty, "", "ValidateQvAllNamesDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateQvAllNamesDomain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemstat&>(model).GetStatusname());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemstat&>(model).SetStatusname(std::get<std::string>(value));
     }},  // 1
    {"STATUSDESC", "Statusdesc", ColumnKind::kText, "string",
     ColumnDefault::kEmpty, "", "ValidateVx4MemoDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateVx4MemoDomain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemstat&>(model).GetStatusdesc());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemstat&>(model).SetStatusdesc(std::get<std::string>(value));
     }},  // 2
    {"GIS_EXPORT_COLOR", "GisExportColor", ColumnKind::kText, "string",
     ColumnDefault::kText, "FF0000", "ValidateSyHtmlColorDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateSyHtmlColorDomain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemstat&>(model).GetGisExportColor());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemstat&>(model).SetGisExportColor(std::get<std::string>(value));
     }},  // 3
    {"SELECTED_FOR_EXPORT_YN", "SelectedForExportYn", ColumnKind::kText, "TSyAllYnDefYDomain",
     ColumnDefault::kText, "y", "ValidateSyAllYnDefYDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateSyAllYnDefYDomain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemstat&>(model).GetSelectedForExportYn());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemstat&>(model).SetSelectedForExportYn(std::get<std::string>(value));
     }},  // 4
    {"LASTEDITDATE", "Lasteditdate", ColumnKind::kTimestamp, "TDateTime",
     ColumnDefault::kNow, "", "ValidateLastEditDateValue",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateLastEditDateValue(std::get<double>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<double>,
                          static_cast<const TCustomCemstat&>(model).GetLasteditdate());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemstat&>(model).SetLasteditdate(std::get<double>(value));
     }},  // 5
    {"LASTEDITUSER", "Lastedituser", ColumnKind::kText, "TSysusernameDomain",
     ColumnDefault::kUser, "", "ValidateSysusernameDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateSysusernameDomain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemstat&>(model).GetLastedituser());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemstat&>(model).SetLastedituser(std::get<std::string>(value));
     }},  // 6
    {"STATUSNAME_UPPER", "StatusnameUpper", ColumnKind::kText, "TQvAllNamesDomain",
     ColumnDefault::kEmpty, "", "ValidateQvAllNamesDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateQvAllNamesDomain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemstat&>(model).GetStatusnameUpper());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemstat&>(model).SetStatusnameUpper(std::get<std::string>(value));
     }},  // 7
    {"STATUSDESC_UPPER", "StatusdescUpper", ColumnKind::kText, "string",
     ColumnDefault::kEmpty, "", "ValidateQvAllNamesDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateQvAllNamesDomain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemstat&>(model).GetStatusdescUpper());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemstat&>(model).SetStatusdescUpper(std::get<std::string>(value));
     }},  // 8
    {"OWNER_DN", "OwnerDn", ColumnKind::kText, "string",
     ColumnDefault::kEmpty, "", "ValidateQvAllNamesDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateQvAllNamesDomain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemstat&>(model).GetOwnerDn());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemstat&>(model).SetOwnerDn(std::get<std::string>(value));
     }},  // 9
    {"OWNER_UPPER_DN", "OwnerUpperDn", ColumnKind::kText, "string",
     ColumnDefault::kEmpty, "", "ValidateQvAllNamesDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateQvAllNamesDomain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemstat&>(model).GetOwnerUpperDn());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemstat&>(model).SetOwnerUpperDn(std::get<std::string>(value));
     }},  // 10
    {"ORPHAN_UPPER", "OrphanUpper", ColumnKind::kText, "string",
     ColumnDefault::kEmpty, "", "ValidateQvAllNamesDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateQvAllNamesDomain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemstat&>(model).GetOrphanUpper());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemstat&>(model).SetOrphanUpper(std::get<std::string>(value));
     }},  // 11
};

constexpr int kKey[] = {0};

std::shared_ptr<TableEntryState> NewState() { return std::make_shared<TCemstatEntryState>(); }

std::unique_ptr<TableModels> NewList(rtl::TPersistent* owner, const rtl::ClassInfo& item_class) {
  return std::make_unique<TCemstat>(owner, item_class);
}

constexpr FinderKind kFinders[] = {FinderKind::kAll, FinderKind::kPK, FinderKind::kFilter, FinderKind::kSQL, FinderKind::kFirstPage, FinderKind::kPriorPage, FinderKind::kNextPage, FinderKind::kLastPage, FinderKind::kFirstPageSQL, FinderKind::kPriorPageSQL, FinderKind::kNextPageSQL, FinderKind::kLastPageSQL};

constexpr int kForeignKey0[] = {1};
constexpr ForeignKeyFinder kForeignKeys[] = {
    {"Statusname", kForeignKey0},
};

constexpr FilterArgument kFilterArguments0[] = {{"LastEditDate", ColumnKind::kDate}};
constexpr NamedFilter kFilters[] = {
    {"CemstatFilterByLastEditDate", " select cemstat.*    from cemstat   where cemstat.lasteditdate >= %1 ", kFilterArguments0},
};

constexpr std::string_view kCascadeChildren[] = {"CEMPLOT.STATUSCODE"};

}  // namespace cemstat_table
}  // namespace

constinit const TableDescriptor kCemstatTable{
    "CEMSTAT",
    "Cemstat",
    true,
    cemstat_table::kColumns,
    cemstat_table::kKey,
    0,
    "cemstat_ids",
    &TCustomCemstat::StaticClassInfo,
    &cemstat_table::NewState,
    cemstat_table::kFinders,
    cemstat_table::kForeignKeys,
    cemstat_table::kFilters,
    &cemstat_table::NewList,
    KeyPass::kCascade,
    cemstat_table::kCascadeChildren,
    std::span<const FinderKind>{},
    &TDefaultCemstat::StaticClassInfo,
};

RTL_IMPLEMENT_CLASS(TCustomCemstat, zin::TCustomModel)

RTL_IMPLEMENT_CLASS(TDefaultCemstat, TCustomCemstat,
    rtl::Prop("Statuscode", &TCustomCemstat::GetStatuscode, &TCustomCemstat::SetStatuscode, "Integer"),
    rtl::Prop("Statusname", &TCustomCemstat::GetStatusname, &TCustomCemstat::SetStatusname, "TQvAllNamesDomain"),
    rtl::Prop("Statusdesc", &TCustomCemstat::GetStatusdesc, &TCustomCemstat::SetStatusdesc, "string"),
    rtl::Prop("GisExportColor", &TCustomCemstat::GetGisExportColor, &TCustomCemstat::SetGisExportColor, "string"),
    rtl::Prop("SelectedForExportYn", &TCustomCemstat::GetSelectedForExportYn, &TCustomCemstat::SetSelectedForExportYn, "TSyAllYnDefYDomain"),
    rtl::Prop("Lasteditdate", &TCustomCemstat::GetLasteditdate, &TCustomCemstat::SetLasteditdate, "TDateTime"),
    rtl::Prop("Lastedituser", &TCustomCemstat::GetLastedituser, &TCustomCemstat::SetLastedituser, "TSysusernameDomain"),
    rtl::Prop("StatusnameUpper", &TCustomCemstat::GetStatusnameUpper, &TCustomCemstat::SetStatusnameUpper, "TQvAllNamesDomain"),
    rtl::Prop("StatusdescUpper", &TCustomCemstat::GetStatusdescUpper, &TCustomCemstat::SetStatusdescUpper, "string"),
    rtl::Prop("OwnerDn", &TCustomCemstat::GetOwnerDn, &TCustomCemstat::SetOwnerDn, "string"),
    rtl::Prop("OwnerUpperDn", &TCustomCemstat::GetOwnerUpperDn, &TCustomCemstat::SetOwnerUpperDn, "string"),
    rtl::Prop("OrphanUpper", &TCustomCemstat::GetOrphanUpper, &TCustomCemstat::SetOrphanUpper, "string"))

RTL_IMPLEMENT_CLASS(TCemstat, zin::TCustomModels)

std::vector<rtl::PropInfo> CemstatWebProperties() {
  return {
      rtl::Prop("StatusCode", &TCustomCemstat::GetStatuscode, &TCustomCemstat::SetStatuscode, "Integer"),
      rtl::ReadOnlyProp("Status_Name", &TCustomCemstat::GetStatusname, "TQvAllNamesDomain"),
      rtl::Prop("LastEditDate", &TCustomCemstat::GetLasteditdate, &TCustomCemstat::SetLasteditdate, "TDateTime"),
  };
}

}  // namespace cem
