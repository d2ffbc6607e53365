// Generated from schema/tables/cemtest.table by tools/schemagen.py; do not edit.
//
// The models of table CEMTEST_PLOTS: the entry state TCemtestPlotState, the row model
// TCustomCemtestPlot, the default model TDefaultCemtestPlot and the list TCemtestPlots. They
// carry the columns and typed accessors; their behaviour is the table engine's
// (commons/ddl/TableModel.h, commons/ddl/TableModels.h), driven by kCemtestPlotsTable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "commons/ddl/TableDescriptor.h"
#include "commons/ddl/TableEntryState.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/TableFinders.h"
#include "rtl/ClassInfo.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace cem {

// The columns, key and classes of CEMTEST_PLOTS.
extern const TableDescriptor kCemtestPlotsTable;

// One row's values, LEVEL1 .. SECURED in column order.
class TCemtestPlotState : public TableEntryState {
 public:
  TCemtestPlotState() : TableEntryState(kCemtestPlotsTable) {}

  TVx4Alpha10Domain GetLevel1() const { return Get<std::string>(0); }
  void SetLevel1(const TVx4Alpha10Domain& value) { Set<std::string>(0, value); }
  TQvPlotLevelDomain GetLevel2() const { return Get<std::string>(1); }
  void SetLevel2(const TQvPlotLevelDomain& value) { Set<std::string>(1, value); }
  std::int32_t GetOccidnbr() const { return Get<std::int32_t>(2); }
  void SetOccidnbr(std::int32_t value) { Set<std::int32_t>(2, value); }
  rtl::TDateTime GetDateofstatus() const { return Get<double>(3); }
  void SetDateofstatus(rtl::TDateTime value) { Set<double>(3, value); }
  TVx4LogicalDomain GetDateofstatusest() const { return Get<std::string>(4); }
  void SetDateofstatusest(const TVx4LogicalDomain& value) { Set<std::string>(4, value); }
  rtl::Currency GetPurchaseprice() const { return Get<rtl::Currency>(5); }
  void SetPurchaseprice(rtl::Currency value) { Set<rtl::Currency>(5, value); }
  std::int32_t GetPlotId() const { return Get<std::int32_t>(6); }
  void SetPlotId(std::int32_t value) { Set<std::int32_t>(6, value); }
  std::string GetInterment() const { return Get<std::string>(7); }
  void SetInterment(const std::string& value) { Set<std::string>(7, value); }
  rtl::TDateTime GetNotedOn() const { return Get<double>(8); }
  void SetNotedOn(rtl::TDateTime value) { Set<double>(8, value); }
  std::int64_t GetEntryId() const { return Get<std::int64_t>(9); }
  void SetEntryId(std::int64_t value) { Set<std::int64_t>(9, value); }
  std::int16_t GetFieldscale() const { return Get<std::int16_t>(10); }
  void SetFieldscale(std::int16_t value) { Set<std::int16_t>(10, value); }
  TSyAthYnDomain GetSecured() const { return Get<std::string>(11); }
  void SetSecured(const TSyAthYnDomain& value) { Set<std::string>(11, value); }
};
// The state interface is the state class itself: no other class implements it.
using ICemtestPlotState = TCemtestPlotState;

// One row of CEMTEST_PLOTS.
class TCustomCemtestPlot : public TableModel {
  RTL_DECLARE_CLASS(TCustomCemtestPlot)

  const TableDescriptor& Table() const final { return kCemtestPlotsTable; }

  // The row's store hooks (TableModel::Hooks) as the cemetery store's.
  ICemStoreHooks& Hooks() const { return CemStoreHooks(TableModel::Hooks()); }

  virtual TVx4Alpha10Domain GetLevel1() const {
    return StoredValue<std::string>(0);
  }
  virtual void SetLevel1(const TVx4Alpha10Domain& value) {
    StoreValue<std::string>(0, value);
  }
  virtual TQvPlotLevelDomain GetLevel2() const {
    return StoredValue<std::string>(1);
  }
  virtual void SetLevel2(const TQvPlotLevelDomain& value) {
    StoreValue<std::string>(1, value);
  }
  virtual std::int32_t GetOccidnbr() const {
    return StoredValue<std::int32_t>(2);
  }
  virtual void SetOccidnbr(std::int32_t value) {
    StoreValue<std::int32_t>(2, value);
  }
  virtual rtl::TDateTime GetDateofstatus() const {
    return StoredValue<double>(3);
  }
  virtual void SetDateofstatus(rtl::TDateTime value) {
    StoreValue<double>(3, value);
  }
  virtual TVx4LogicalDomain GetDateofstatusest() const {
    return StoredValue<std::string>(4);
  }
  virtual void SetDateofstatusest(const TVx4LogicalDomain& value) {
    StoreValue<std::string>(4, value);
  }
  virtual rtl::Currency GetPurchaseprice() const {
    return StoredValue<rtl::Currency>(5);
  }
  virtual void SetPurchaseprice(rtl::Currency value) {
    StoreValue<rtl::Currency>(5, value);
  }
  virtual std::int32_t GetPlotId() const {
    return StoredValue<std::int32_t>(6);
  }
  virtual void SetPlotId(std::int32_t value) {
    StoreValue<std::int32_t>(6, value);
  }
  virtual std::string GetInterment() const {
    return StoredValue<std::string>(7);
  }
  virtual void SetInterment(const std::string& value) {
    StoreValue<std::string>(7, value);
  }
  virtual rtl::TDateTime GetNotedOn() const {
    return StoredValue<double>(8);
  }
  virtual void SetNotedOn(rtl::TDateTime value) {
    StoreValue<double>(8, value);
  }
  virtual std::int64_t GetEntryId() const {
    return StoredValue<std::int64_t>(9);
  }
  virtual void SetEntryId(std::int64_t value) {
    StoreValue<std::int64_t>(9, value);
  }
  virtual std::int16_t GetFieldscale() const {
    return StoredValue<std::int16_t>(10);
  }
  virtual void SetFieldscale(std::int16_t value) {
    StoreValue<std::int16_t>(10, value);
  }
  virtual TSyAthYnDomain GetSecured() const {
    return StoredValue<std::string>(11);
  }
  virtual void SetSecured(const TSyAthYnDomain& value) {
    StoreValue<std::string>(11, value);
  }

  std::shared_ptr<ICemtestPlotState> GetObjectState() const {
    return std::static_pointer_cast<ICemtestPlotState>(EntryState());
  }
  void SetObjectState(std::shared_ptr<ICemtestPlotState> value) { SetEntryState(std::move(value)); }
};

// The item class the store installs for CEMTEST_PLOTS: the columns as published
// properties, in column order.
class TDefaultCemtestPlot : public TCustomCemtestPlot {
  RTL_DECLARE_CLASS(TDefaultCemtestPlot)
};

// A list of TCustomCemtestPlot (or of a descendant given as item class).
class TCemtestPlots : public TableModels {
  RTL_DECLARE_CLASS(TCemtestPlots)

  // Item class TCustomCemtestPlot.
  explicit TCemtestPlots(rtl::TPersistent* owner)
      : TableModels(kCemtestPlotsTable, owner, TCustomCemtestPlot::StaticClassInfo()) {}
  TCemtestPlots(rtl::TPersistent* owner, const rtl::ClassInfo& item_class)
      : TableModels(kCemtestPlotsTable, owner, item_class) {}

  TCustomCemtestPlot* Add() { return ItemAs<TCustomCemtestPlot>(TableModels::Add()); }
  TCustomCemtestPlot* Insert(int index) { return ItemAs<TCustomCemtestPlot>(TableModels::Insert(index)); }
  TCustomCemtestPlot* GetItem(int index) const { return ItemAs<TCustomCemtestPlot>(TableModels::GetItem(index)); }
  TCustomCemtestPlot* Items(int index) const { return GetItem(index); }
  TCustomCemtestPlot* FindItemID(int id) const { return ItemAs<TCustomCemtestPlot>(TableModels::FindItemID(id)); }
  TCustomCemtestPlot* FindItemPK(const TVx4Alpha10Domain& level1, const TQvPlotLevelDomain& level2, std::int32_t occidnbr) const {
    const ColumnValue key[] = {ColumnValue(std::in_place_type<std::string>, level1), ColumnValue(std::in_place_type<std::string>, level2), ColumnValue(std::in_place_type<std::int32_t>, occidnbr)};
    return ItemAs<TCustomCemtestPlot>(TableModels::FindItemPK(key));
  }
  TCustomCemtestPlot* FindItemPK(const TCustomCemtestPlot* model) const {
    return ItemAs<TCustomCemtestPlot>(TableModels::FindItemPK(static_cast<const TableModel*>(model)));
  }
  void DeletePK(const TVx4Alpha10Domain& level1, const TQvPlotLevelDomain& level2, std::int32_t occidnbr) {
    const ColumnValue key[] = {ColumnValue(std::in_place_type<std::string>, level1), ColumnValue(std::in_place_type<std::string>, level2), ColumnValue(std::in_place_type<std::int32_t>, occidnbr)};
    TableModels::DeletePK(key);
  }
  void DeletePK(const TCustomCemtestPlot* model) {
    TableModels::DeletePK(static_cast<const TableModel*>(model));
  }
};

// The finders of CEMTEST_PLOTS over a store's connection and result scope and
// the caches of the hooks given, with typed arguments and results (see
// commons/ddl/TableFinders.h). Result lists belong to the store's result scope;
// enumerators to their caller.
class TCemtestPlotsFinders : public TableFinders {
 public:
  TCemtestPlotsFinders(zin::TZinIbxModelsStorage& storage, ICemStoreHooks& caches,
                       const rtl::ClassInfo& item_class)
      : TableFinders(storage, caches, kCemtestPlotsTable, item_class) {}

  TCustomCemtestPlot* TCustomCemtestPlot_ByPK(const TVx4Alpha10Domain& level1, const TQvPlotLevelDomain& level2, std::int32_t occidnbr) const {
    const ColumnValue key[] = {ColumnValue(std::in_place_type<std::string>, level1), ColumnValue(std::in_place_type<std::string>, level2), ColumnValue(std::in_place_type<std::int32_t>, occidnbr)};
    return ItemAs<TCustomCemtestPlot>(CachedPK(key));
  }
  TCemtestPlots* TCemtestPlots_ByPK(const TVx4Alpha10Domain& level1, const TQvPlotLevelDomain& level2, std::int32_t occidnbr) const {
    const ColumnValue key[] = {ColumnValue(std::in_place_type<std::string>, level1), ColumnValue(std::in_place_type<std::string>, level2), ColumnValue(std::in_place_type<std::int32_t>, occidnbr)};
    return static_cast<TCemtestPlots*>(PK(key));
  }
  std::unique_ptr<TableEnumerator> TCemtestPlotsEnumerator_ByPK(const TVx4Alpha10Domain& level1, const TQvPlotLevelDomain& level2, std::int32_t occidnbr) const {
    const ColumnValue key[] = {ColumnValue(std::in_place_type<std::string>, level1), ColumnValue(std::in_place_type<std::string>, level2), ColumnValue(std::in_place_type<std::int32_t>, occidnbr)};
    return EnumeratePK(key);
  }
  TCemtestPlots* TCemtestPlots_ByLevel1OccidnbrFK(const TVx4Alpha10Domain& level1, std::int32_t occidnbr) const {
    const ColumnValue values[] = {ColumnValue(std::in_place_type<std::string>, level1), ColumnValue(std::in_place_type<std::int32_t>, occidnbr)};
    return static_cast<TCemtestPlots*>(FK("Level1Occidnbr", values));
  }
  std::unique_ptr<TableEnumerator> TCemtestPlotsEnumerator_ByLevel1OccidnbrFK(const TVx4Alpha10Domain& level1, std::int32_t occidnbr) const {
    const ColumnValue values[] = {ColumnValue(std::in_place_type<std::string>, level1), ColumnValue(std::in_place_type<std::int32_t>, occidnbr)};
    return EnumerateFK("Level1Occidnbr", values);
  }
  TCemtestPlots* TCemtestPlots_ByCreateSQL(const std::string& sql_text) const {
    return static_cast<TCemtestPlots*>(SQL(sql_text));
  }
  std::unique_ptr<TableEnumerator> TCemtestPlotsEnumerator_CreateSQL(const std::string& sql_text) const {
    return EnumerateSQL(sql_text);
  }
  TCemtestPlots* TCemtestPlots_ByCreateFirstPage(std::int32_t page_size, const std::string& where_clause, const std::string& order_clause) const {
    return static_cast<TCemtestPlots*>(PageOf(PageKind::kFirst, false, page_size, where_clause, order_clause));
  }
  std::unique_ptr<TableEnumerator> TCemtestPlotsEnumerator_ByCreateFirstPage(std::int32_t page_size, const std::string& where_clause, const std::string& order_clause) const {
    return EnumeratePageOf(PageKind::kFirst, false, page_size, where_clause, order_clause);
  }
  TCemtestPlots* TCemtestPlots_ByCreateFirstPageSQL(const std::string& sql_text, std::int32_t page_size, const std::string& order_clause) const {
    return static_cast<TCemtestPlots*>(PageOf(PageKind::kFirst, true, page_size, sql_text, order_clause));
  }
  std::unique_ptr<TableEnumerator> TCemtestPlotsEnumerator_ByCreateFirstPageSQL(const std::string& sql_text, std::int32_t page_size, const std::string& order_clause) const {
    return EnumeratePageOf(PageKind::kFirst, true, page_size, sql_text, order_clause);
  }
  TCemtestPlots* TCemtestPlots_FilterBy_Level1Nbr(const std::string& level1, std::int32_t occ_id_nbr) const {
    const ColumnValue arguments[] = {ColumnValue(std::in_place_type<std::string>, level1), ColumnValue(std::in_place_type<std::int32_t>, occ_id_nbr)};
    return static_cast<TCemtestPlots*>(NamedFilter("FilterBy_Level1Nbr", arguments));
  }
  std::unique_ptr<TableEnumerator> TCemtestPlotsEnumerator_FilterBy_Level1Nbr(const std::string& level1, std::int32_t occ_id_nbr) const {
    const ColumnValue arguments[] = {ColumnValue(std::in_place_type<std::string>, level1), ColumnValue(std::in_place_type<std::int32_t>, occ_id_nbr)};
    return EnumerateNamedFilter("FilterBy_Level1Nbr", arguments);
  }
  void CemtestPlotsCacheReset(const zin::TCustomModelTestObj& test = {}) const {
    CacheReset(test);
  }
  bool HasChanged(const TCustomCemtestPlot* new_item) const {
    return TableFinders::HasChanged(new_item);
  }
};

}  // namespace cem
