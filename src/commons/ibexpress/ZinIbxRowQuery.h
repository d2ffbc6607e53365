// The row queries of the layers above the store (`RowQuery`), over the
// access layer: a query and the transaction it runs in, both owned, or a
// query some module keeps open, borrowed. Also the conversions between the
// access layer's values and the variants the reports read.
//
// One thread uses a query, as the access layer's own.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "commons/ddl/ZinRowQuery.h"
#include "rtl/Variant.h"

namespace ibx {
class SqlValue;
class TIBDatabase;
class TIBQuery;
class TIBTransaction;
}  // namespace ibx

namespace zin {

class TZinIbxModelsStorage;

// A fetched column value as the reports read it: texts, numbers (scaled
// integers as floating values), dates, Booleans and null.
rtl::Variant SqlValueToVariant(const ibx::SqlValue& value);
// The way back, for parameters; an empty variant is null.
ibx::SqlValue VariantToSqlValue(const rtl::Variant& value);

class IbxRowQuery final : public RowQuery {
 public:
  // Takes ownership of both; `query` runs in `transaction`.
  IbxRowQuery(std::unique_ptr<ibx::TIBTransaction> transaction,
              std::unique_ptr<ibx::TIBQuery> query);
  // Borrows an open query and reads its rows from where it stands; the
  // transaction calls go to the query's transaction. The query must outlive
  // this object.
  explicit IbxRowQuery(ibx::TIBQuery& query);
  // The query goes before the transaction it runs in.
  ~IbxRowQuery() override;

  void SetParamCheck(bool check) override;
  void SetSQL(const std::string& sql) override;
  std::string SQL() override;

  int ParamCount() override;
  std::string ParamName(int index) override;
  rtl::Variant ParamValue(int index) override;
  void SetParam(int index, const rtl::Variant& value) override;
  bool SetParamText(std::string_view name, const std::string& value) override;
  void SetParamTextByName(std::string_view name, const std::string& value) override;
  void ClearParams() override;

  bool InTransaction() override;
  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;

  void Open() override;
  bool Active() override;
  bool Eof() override;
  void Next() override;
  void Close() override;

  int FieldCount() override;
  std::string FieldName(int index) override;
  int FieldIndex(std::string_view name) override;
  bool IsNull(int index) override;
  std::string AsString(int index) override;
  std::int32_t AsInteger(int index) override;
  std::int64_t AsInt64(int index) override;
  rtl::Variant Value(int index) override;

  CountWork CountOnOwnAttachment() override;

 private:
  ibx::TIBTransaction& Transaction();

  std::unique_ptr<ibx::TIBTransaction> owned_transaction_;
  std::unique_ptr<ibx::TIBQuery> owned_query_;
  ibx::TIBQuery& query_;
};

// A query in a new transaction of the store (one that rolls back when its
// last query closes and when idle), parameter parsing off. Borrows the
// store, which must outlive the query.
std::unique_ptr<RowQuery> NewStoreRowQuery(TZinIbxModelsStorage& store);
// Makes queries on the database, each in a transaction of its own with the
// access layer's default settings, parameter parsing on. Borrows the
// database (the store's), which must outlive the maker and its queries.
RowQueryMaker DatabaseRowQueries(ibx::TIBDatabase& database);
RowQueryMaker DatabaseRowQueries(TZinIbxModelsStorage& store);

}  // namespace zin
