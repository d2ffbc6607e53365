// Generated from schema/tables/cemtest.table by tools/schemagen.py; do not edit.
#include "cem/ddl/CemtestPlotsModels.h"

#include <string_view>
#include <variant>

#include "cem/ddl/CEMValidators.h"
#include "rtl/StringList.h"

namespace cem {

namespace {
namespace cemtestplots_table {

constexpr TableColumn kColumns[] = {
    {"LEVEL1", "Level1", ColumnKind::kText, "TVx4Alpha10Domain",
     ColumnDefault::kEmpty, "", "ValidateVx4Alpha10Domain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateVx4Alpha10Domain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 1,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemtestPlot&>(model).GetLevel1());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemtestPlot&>(model).SetLevel1(std::get<std::string>(value));
     }},  // 0
    {"LEVEL2", "Level2", ColumnKind::kText, "TQvPlotLevelDomain",
     ColumnDefault::kText, "0000000000000", "ValidateQvPlotLevelDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateQvPlotLevelDomain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 2,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemtestPlot&>(model).GetLevel2());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemtestPlot&>(model).SetLevel2(std::get<std::string>(value));
     }},  // 1
    {"OCCIDNBR", "Occidnbr", ColumnKind::kInt32, "Integer",
     ColumnDefault::kNumber, "0", "ValidateIntegerValue",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateIntegerValue(std::get<std::int32_t>(value), prop_name, results, model);
     },
     false, false, 3,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::int32_t>,
                          static_cast<const TCustomCemtestPlot&>(model).GetOccidnbr());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemtestPlot&>(model).SetOccidnbr(std::get<std::int32_t>(value));
     }},  // 2
    {"DATEOFSTATUS", "Dateofstatus", ColumnKind::kDate, "TDate",
     ColumnDefault::kBlank, "", "ValidateDateValue",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateDateValue(std::get<double>(value), prop_name, results, model);
     },
     false, true, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<double>,
                          static_cast<const TCustomCemtestPlot&>(model).GetDateofstatus());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemtestPlot&>(model).SetDateofstatus(std::get<double>(value));
     }},  // 3
    {"DATEOFSTATUSEST", "Dateofstatusest", ColumnKind::kText, "TVx4LogicalDomain",
     ColumnDefault::kText, "N", "ValidateVx4LogicalDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateVx4LogicalDomain(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemtestPlot&>(model).GetDateofstatusest());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemtestPlot&>(model).SetDateofstatusest(std::get<std::string>(value));
     }},  // 4
    {"PURCHASEPRICE", "Purchaseprice", ColumnKind::kCurrency, "Currency",
     ColumnDefault::kNumber, "0", "ValidateMoneyValue",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateMoneyValue(std::get<rtl::Currency>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<rtl::Currency>,
                          static_cast<const TCustomCemtestPlot&>(model).GetPurchaseprice());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemtestPlot&>(model).SetPurchaseprice(std::get<rtl::Currency>(value));
     }},  // 5
    {"PLOT_ID", "PlotId", ColumnKind::kInt32, "Integer",
     ColumnDefault::kNull, "", "ValidateIdValue",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateIdValue(std::get<std::int32_t>(value), prop_name, results, model);
     },
     true, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::int32_t>,
                          static_cast<const TCustomCemtestPlot&>(model).GetPlotId());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemtestPlot&>(model).SetPlotId(std::get<std::int32_t>(value));
     }},  // 6
    {"INTERMENT", "Interment", ColumnKind::kText, "string",
     ColumnDefault::kNull, "", "ValidateQvIntermentNumberDomain",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateQvIntermentNumberDomain(std::get<std::string>(value), prop_name, results, model);
     },
     true, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemtestPlot&>(model).GetInterment());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemtestPlot&>(model).SetInterment(std::get<std::string>(value));
     }},  // 7
    {"NOTED_ON", "NotedOn", ColumnKind::kTimestamp, "TDate",
     ColumnDefault::kBlank, "", "ValidateDateValue",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateDateValue(std::get<double>(value), prop_name, results, model);
     },
     false, true, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<double>,
                          static_cast<const TCustomCemtestPlot&>(model).GetNotedOn());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemtestPlot&>(model).SetNotedOn(std::get<double>(value));
     }},  // 8
    {"ENTRY_ID", "EntryId", ColumnKind::kInt64, "Int64",
     ColumnDefault::kNumber, "0", "ValidateEvtEntryIdValue",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateEvtEntryIdValue(std::get<std::int64_t>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::int64_t>,
                          static_cast<const TCustomCemtestPlot&>(model).GetEntryId());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemtestPlot&>(model).SetEntryId(std::get<std::int64_t>(value));
     }},  // 9
    {"FIELDSCALE", "Fieldscale", ColumnKind::kInt16, "Smallint",
     ColumnDefault::kUnset, "", "ValidateSmallIntValue",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateSmallIntValue(std::get<std::int16_t>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::int16_t>,
                          static_cast<const TCustomCemtestPlot&>(model).GetFieldscale());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemtestPlot&>(model).SetFieldscale(std::get<std::int16_t>(value));
     }},  // 10
    {"SECURED", "Secured", ColumnKind::kText, "TSyAthYnDomain",
     ColumnDefault::kUnset, "", "ValidateSyAthYnValue",
     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,
        zin::TCustomModel* model) {
       return ValidateSyAthYnValue(std::get<std::string>(value), prop_name, results, model);
     },
     false, false, 0,
     [](const TableModel& model) {
       return ColumnValue(std::in_place_type<std::string>,
                          static_cast<const TCustomCemtestPlot&>(model).GetSecured());
     },
     [](TableModel& model, const ColumnValue& value) {
       static_cast<TCustomCemtestPlot&>(model).SetSecured(std::get<std::string>(value));
     }},  // 11
};

constexpr int kKey[] = {0, 1, 2};

std::shared_ptr<TableEntryState> NewState() { return std::make_shared<TCemtestPlotState>(); }

std::unique_ptr<TableModels> NewList(rtl::TPersistent* owner, const rtl::ClassInfo& item_class) {
  return std::make_unique<TCemtestPlots>(owner, item_class);
}

constexpr FinderKind kFinders[] = {FinderKind::kPK, FinderKind::kSQL, FinderKind::kFirstPage, FinderKind::kFirstPageSQL};

constexpr int kForeignKey0[] = {0, 2};
constexpr ForeignKeyFinder kForeignKeys[] = {
    {"Level1Occidnbr", kForeignKey0},
};

constexpr FilterArgument kFilterArguments0[] = {{"Level1", ColumnKind::kText}, {"OccIdNbr", ColumnKind::kInt32}};
constexpr NamedFilter kFilters[] = {
    {"FilterBy_Level1Nbr", " select * from cemtest_plots where level1 = %1 and occidnbr = %2 ", kFilterArguments0},
};

constexpr FinderKind kUnpairedFinders[] = {FinderKind::kFirstPageSQL};

}  // namespace cemtestplots_table
}  // namespace

constinit const TableDescriptor kCemtestPlotsTable{
    "CEMTEST_PLOTS",
    "CemtestPlots",
    true,
    cemtestplots_table::kColumns,
    cemtestplots_table::kKey,
    -1,
    "",
    &TCustomCemtestPlot::StaticClassInfo,
    &cemtestplots_table::NewState,
    cemtestplots_table::kFinders,
    cemtestplots_table::kForeignKeys,
    cemtestplots_table::kFilters,
    &cemtestplots_table::NewList,
    KeyPass::kNone,
    std::span<const std::string_view>{},
    cemtestplots_table::kUnpairedFinders,
    &TDefaultCemtestPlot::StaticClassInfo,
};

RTL_IMPLEMENT_CLASS(TCustomCemtestPlot, zin::TCustomModel)

RTL_IMPLEMENT_CLASS(TDefaultCemtestPlot, TCustomCemtestPlot,
    rtl::Prop("Level1", &TCustomCemtestPlot::GetLevel1, &TCustomCemtestPlot::SetLevel1, "TVx4Alpha10Domain"),
    rtl::Prop("Level2", &TCustomCemtestPlot::GetLevel2, &TCustomCemtestPlot::SetLevel2, "TQvPlotLevelDomain"),
    rtl::Prop("Occidnbr", &TCustomCemtestPlot::GetOccidnbr, &TCustomCemtestPlot::SetOccidnbr, "Integer"),
    rtl::Prop("Dateofstatus", &TCustomCemtestPlot::GetDateofstatus, &TCustomCemtestPlot::SetDateofstatus, "TDate"),
    rtl::Prop("Dateofstatusest", &TCustomCemtestPlot::GetDateofstatusest, &TCustomCemtestPlot::SetDateofstatusest, "TVx4LogicalDomain"),
    rtl::Prop("Purchaseprice", &TCustomCemtestPlot::GetPurchaseprice, &TCustomCemtestPlot::SetPurchaseprice, "Currency"),
    rtl::Prop("PlotId", &TCustomCemtestPlot::GetPlotId, &TCustomCemtestPlot::SetPlotId, "Integer"),
    rtl::Prop("Interment", &TCustomCemtestPlot::GetInterment, &TCustomCemtestPlot::SetInterment, "string"),
    rtl::Prop("NotedOn", &TCustomCemtestPlot::GetNotedOn, &TCustomCemtestPlot::SetNotedOn, "TDate"),
    rtl::Prop("EntryId", &TCustomCemtestPlot::GetEntryId, &TCustomCemtestPlot::SetEntryId, "Int64"),
    rtl::PropInfo("Fieldscale", rtl::PropType{rtl::PropKind::kInteger, "Smallint"},
                  [](const rtl::TObject& object) {
                    return rtl::PropValue(std::int64_t{static_cast<const TCustomCemtestPlot&>(object).GetFieldscale()});
                  },
                  [](rtl::TObject& object, const rtl::PropValue& value) {
                    static_cast<TCustomCemtestPlot&>(object).SetFieldscale(
                        static_cast<std::int16_t>(rtl::prop_detail::ValueTraits<int>::Unwrap(value)));
                  }),
    rtl::Prop("Secured", &TCustomCemtestPlot::GetSecured, &TCustomCemtestPlot::SetSecured, "TSyAthYnDomain"))

RTL_IMPLEMENT_CLASS(TCemtestPlots, zin::TCustomModels)

}  // namespace cem
