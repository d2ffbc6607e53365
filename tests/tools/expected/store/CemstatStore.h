// Generated from schema/tables/cemstat.table and schema/store-order.def by tools/schemagen.py; do not edit.
//
// The cemetery data store's operations on table CEMSTAT: functions of
// namespace cem whose first argument is the store (cem/ddl/CEMDao.h), each
// forwarding to the store's table API or, for a finder, to the table's
// finders class over the store (results in the store's current result scope,
// rows in its caches). Include this header where the table is used; the
// generated CemStoreAccessors<N>.cpp define the functions. One thread uses
// a store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemstatModels.h"

namespace cem {

// The working and the pristine cache; nullptr while the store is closed.
TCemstat* CemstatCache(const TStorage& store);
TCemstat* CemstatOldCache(const TStorage& store);

// Whether ClearModels keeps the caches (TStorage::KeepCache).
bool CacheCemstat(const TStorage& store);
void SetCacheCemstat(TStorage& store, bool value);

// The row class of the table's lists (TStorage::EntryClass).
const rtl::ClassInfo& CemstatEntryClass(const TStorage& store);
void SetCemstatEntryClass(TStorage& store, const rtl::ClassInfo& value);

// The next temporary key (-1, -2, ...) and the generator's next value.
std::int32_t Gen_Cemstat_ID(TStorage& store);
int NextValueFor_cemstat_ids(TStorage& store);

// Gives a temporary key its generator value (TStorage::CascadeKey).
void Cascade_Cemstat_ID(TStorage& store, TableModel* old_item, TableModel* new_item);

// The finders (see TCemstatFinders).
TCemstat* TCemstat_All(TStorage& store);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_All(TStorage& store);
TCustomCemstat* TCustomCemstat_ByPK(TStorage& store, std::int32_t statuscode);
TCemstat* TCemstat_ByPK(TStorage& store, std::int32_t statuscode);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByPK(TStorage& store, std::int32_t statuscode);
TCemstat* TCemstat_ByStatusnameFK(TStorage& store, const TQvAllNamesDomain& statusname);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByStatusnameFK(TStorage& store, const TQvAllNamesDomain& statusname);
TCemstat* TCemstat_ByCreateFilter(TStorage& store, const std::string& filter_text);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_CreateFilter(TStorage& store, const std::string& filter_text);
TCemstat* TCemstat_ByCreateSQL(TStorage& store, const std::string& sql_text);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_CreateSQL(TStorage& store, const std::string& sql_text);
TCemstat* TCemstat_ByCreateFirstPage(TStorage& store, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreateFirstPage(TStorage& store, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause);
TCemstat* TCemstat_ByCreatePriorPage(TStorage& store, std::int32_t statuscode, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreatePriorPage(TStorage& store, std::int32_t statuscode, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause);
TCemstat* TCemstat_ByCreateNextPage(TStorage& store, std::int32_t statuscode, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreateNextPage(TStorage& store, std::int32_t statuscode, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause);
TCemstat* TCemstat_ByCreateLastPage(TStorage& store, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreateLastPage(TStorage& store, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause);
TCemstat* TCemstat_ByCreateFirstPageSQL(TStorage& store, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreateFirstPageSQL(TStorage& store, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause);
TCemstat* TCemstat_ByCreatePriorPageSQL(TStorage& store, std::int32_t statuscode, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreatePriorPageSQL(TStorage& store, std::int32_t statuscode, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause);
TCemstat* TCemstat_ByCreateNextPageSQL(TStorage& store, std::int32_t statuscode, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreateNextPageSQL(TStorage& store, std::int32_t statuscode, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause);
TCemstat* TCemstat_ByCreateLastPageSQL(TStorage& store, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreateLastPageSQL(TStorage& store, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause);
TCemstat* TCemstat_CemstatFilterByLastEditDate(TStorage& store, rtl::TDateTime last_edit_date);
std::unique_ptr<TableEnumerator> TCemstatEnumerator_CemstatFilterByLastEditDate(TStorage& store, rtl::TDateTime last_edit_date);
void CemstatCacheReset(TStorage& store, const zin::TCustomModelTestObj& test = {});
bool HasChanged(TStorage& store, const TCustomCemstat* new_item);

}  // namespace cem
