/*
 * Backs the row query interface with an InterBase query and its transaction, converting values
 * between SqlValue and Variant on the way in and out. An instance either owns its query and
 * transaction or borrows a query from its caller, and the same calls serve both cases. The
 * factories at the end build the owning kind. A count can also run away from the query's thread:
 * its text, parameter values and connection settings are copied first, and the returned work then
 * opens a connection of its own.
 */
#include "commons/ibexpress/ZinIbxRowQuery.h"

#include <utility>
#include <vector>

#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/SqlValue.h"
#include "rtl/StringList.h"

namespace zin {

rtl::Variant SqlValueToVariant(const ibx::SqlValue& value) {
  using Kind = ibx::SqlValue::Kind;
  switch (value.kind()) {
    case Kind::kNull:
      return rtl::Variant::Null();
    case Kind::kText:
      return rtl::Variant(value.AsString());
    case Kind::kInteger:
      // Only an integer of scale 0 stays an integer. A NUMERIC(9,2) holding 12.34 has a non-zero
      // scale and becomes a double.
      if (value.Scale() == 0) return rtl::Variant(value.AsInt64());
      return rtl::Variant(value.AsFloat());
    case Kind::kFloat:
      return rtl::Variant(value.AsFloat());
    // All three kinds become one date-time variant, so the distinction is lost: a date sent back
    // through VariantToSqlValue returns as a timestamp.
    case Kind::kDate:
    case Kind::kTime:
    case Kind::kTimestamp:
      return rtl::Variant::FromDateTime(value.AsDateTime());
    case Kind::kBoolean:
      return rtl::Variant(value.AsBoolean());
  }
  return rtl::Variant::Null();
}

// Variant types without a case here, null among them, give a default-constructed SqlValue instead
// of an error.
ibx::SqlValue VariantToSqlValue(const rtl::Variant& value) {
  switch (value.VarType()) {
    case rtl::TVarType::varBoolean:
      return ibx::SqlValue::Boolean(value.AsBoolean());
    case rtl::TVarType::varInteger:
    case rtl::TVarType::varInt64:
      return ibx::SqlValue::Integer(value.AsInt64());
    case rtl::TVarType::varDouble:
      return ibx::SqlValue::Float(value.AsDouble());
    case rtl::TVarType::varCurrency:
      return ibx::SqlValue::Currency(value.AsCurrency());
    case rtl::TVarType::varString:
      return ibx::SqlValue::Text(value.AsString());
    case rtl::TVarType::varDate:
      return ibx::SqlValue::Timestamp(value.AsDateTime());
    default:
      return ibx::SqlValue();
  }
}

// The query must not be null, because query_ is bound to the object it points to. Members
// initialise in declaration order, so owned_query_ has to be declared before query_.
IbxRowQuery::IbxRowQuery(std::unique_ptr<ibx::TIBTransaction> transaction,
                         std::unique_ptr<ibx::TIBQuery> query)
    : owned_transaction_(std::move(transaction)),
      owned_query_(std::move(query)),
      query_(*owned_query_) {}

// Borrows the query: both owning pointers stay empty, so the caller must keep the query alive
// longer than this object.
IbxRowQuery::IbxRowQuery(ibx::TIBQuery& query) : query_(query) {}

IbxRowQuery::~IbxRowQuery() {
  // The query goes first because it still refers to the transaction.
  owned_query_.reset();
  owned_transaction_.reset();
}

ibx::TIBTransaction& IbxRowQuery::Transaction() { return *query_.Transaction(); }

void IbxRowQuery::SetParamCheck(bool check) { query_.SetParamCheck(check); }

void IbxRowQuery::SetSQL(const std::string& sql) {
  query_.SQL().Clear();
  // Empty text leaves the list with no lines rather than one blank line.
  if (!sql.empty()) query_.SQL().Add(sql);
}

std::string IbxRowQuery::SQL() { return query_.SQL().Text(); }

int IbxRowQuery::ParamCount() { return query_.Params().Count(); }

std::string IbxRowQuery::ParamName(int index) { return query_.Params()[index].Name(); }

rtl::Variant IbxRowQuery::ParamValue(int index) {
  return SqlValueToVariant(query_.Params()[index].Value());
}

void IbxRowQuery::SetParam(int index, const rtl::Variant& value) {
  query_.Params()[index].SetValue(VariantToSqlValue(value));
}

// Returns false and changes nothing when the statement has no such parameter, so callers can offer
// a value that the SQL may not use.
bool IbxRowQuery::SetParamText(std::string_view name, const std::string& value) {
  ibx::TIBParam* param = query_.Params().FindParam(name);
  if (param == nullptr) return false;
  param->SetAsString(value);
  return true;
}

void IbxRowQuery::SetParamTextByName(std::string_view name, const std::string& value) {
  query_.ParamByName(name).SetAsString(value);
}

void IbxRowQuery::ClearParams() {
  ibx::TIBParams& params = query_.Params();
  for (int i = 0; i < params.Count(); ++i) params[i].Clear();
}

bool IbxRowQuery::InTransaction() { return Transaction().InTransaction(); }
void IbxRowQuery::StartTransaction() { Transaction().StartTransaction(); }
void IbxRowQuery::Commit() { Transaction().Commit(); }
void IbxRowQuery::Rollback() { Transaction().Rollback(); }

void IbxRowQuery::Open() { query_.Open(); }
bool IbxRowQuery::Active() { return query_.Active(); }
bool IbxRowQuery::Eof() { return query_.Eof(); }
void IbxRowQuery::Next() { query_.Next(); }
void IbxRowQuery::Close() { query_.Close(); }

int IbxRowQuery::FieldCount() { return query_.FieldCount(); }

std::string IbxRowQuery::FieldName(int index) { return query_.Fields(index).FieldName(); }

// Finds the position by comparing addresses. The loop needs no upper bound because FieldByName
// returns one of the query's own fields; the third column, for instance, stops it at 2.
int IbxRowQuery::FieldIndex(std::string_view name) {
  const ibx::TIBField* field = &query_.FieldByName(name);
  int index = 0;
  while (&query_.Fields(index) != field) ++index;
  return index;
}

bool IbxRowQuery::IsNull(int index) { return query_.Fields(index).IsNull(); }
std::string IbxRowQuery::AsString(int index) { return query_.Fields(index).AsString(); }
std::int32_t IbxRowQuery::AsInteger(int index) { return query_.Fields(index).AsInteger(); }
std::int64_t IbxRowQuery::AsInt64(int index) { return query_.Fields(index).AsInt64(); }
rtl::Variant IbxRowQuery::Value(int index) {
  return SqlValueToVariant(query_.Fields(index).Value());
}

namespace {

// What a count on a connection of its own needs, copied on the query's
// thread; the work reads nothing else of the query.
struct OwnAttachmentCount {
  ibx::TIBDatabase database;
  rtl::TStringList sql;
  // In parameter order; CountOn matches them by position, not by name.
  std::vector<ibx::SqlValue> values;
  rtl::TStringList transaction_params;
};

// Runs on the worker thread; `count.database` is set up but not connected,
// and is connected for this count only. What a cancelled request raises is
// nobody's business.
int CountOn(OwnAttachmentCount& count, const std::stop_token& stop) {
  if (stop.stop_requested()) return 0;
  ibx::TIBDatabase& database = count.database;
  database.Open();
  // Closes the connection on every way out. It stands outside the try block, so the query and
  // transaction inside are destroyed before the connection closes. Close must not throw from here,
  // since an exception leaving a destructor ends the program.
  struct Detach {
    ibx::TIBDatabase& database;
    ~Detach() {
      try {
        database.Close();
      } catch (...) {
        // The count's own outcome is what matters; the destructor retries.
      }
    }
  } detach{database};
  try {
    // Registered once connected and gone before the connection closes, so
    // that the cancel never meets a connection being opened or closed.
    const std::stop_callback cancel(stop, [&database] { database.CancelOperation(); });
    // Catches a stop that arrived while connecting. In that case the callback has already run
    // during its registration, before there was a statement to cancel.
    if (stop.stop_requested()) return 0;
    ibx::TIBTransaction transaction(&database);
    transaction.Params().Assign(count.transaction_params);
    ibx::TIBQuery query(&database);
    query.SetTransaction(&transaction);
    query.SetParamCheck(true);
    query.SQL().Assign(count.sql);
    ibx::TIBParams& params = query.Params();
    // Stops at the shorter of the two lists, so neither is read past its end.
    for (int i = 0; i < params.Count() && i < static_cast<int>(count.values.size()); ++i)
      params[i].SetValue(count.values[static_cast<std::size_t>(i)]);
    query.Open();
    // Only the first column of the first row is read; an empty result counts as 0.
    const int result = query.Eof() ? 0 : query.Fields(0).AsInteger();
    query.Close();
    transaction.Commit();
    return result;
  } catch (...) {
    // After a stop request an error is taken as the effect of the cancel and becomes 0. A caller
    // must therefore check its stop token to tell a cancelled count from a real 0. Other errors
    // pass through.
    if (stop.stop_requested()) return 0;
    throw;
  }
}

}  // namespace

// Call this on the query's thread. Values are taken as they are now, so later changes to the query
// don't reach the work. Copies of the returned work share one state, including its database
// object, and so must not run at the same time.
RowQuery::CountWork IbxRowQuery::CountOnOwnAttachment() {
  auto count = std::make_shared<OwnAttachmentCount>();
  count->sql.Assign(query_.SQL());
  ibx::TIBParams& params = query_.Params();
  for (int i = 0; i < params.Count(); ++i) count->values.push_back(params[i].Value());
  count->transaction_params.Assign(Transaction().Params());
  count->database.AssignConnection(*query_.Database());
  return [count](std::stop_token stop) { return CountOn(*count, stop); };
}

std::unique_ptr<RowQuery> NewStoreRowQuery(TZinIbxModelsStorage& store) {
  std::unique_ptr<ibx::TIBTransaction> transaction = store.GetNewTransaction();
  std::unique_ptr<ibx::TIBQuery> query = store.GetNewQuery(transaction.get());
  // Moving the pointers leaves the objects where they are, so the query's link to its transaction
  // stays valid.
  return std::make_unique<IbxRowQuery>(std::move(transaction), std::move(query));
}

RowQueryMaker DatabaseRowQueries(TZinIbxModelsStorage& store) {
  // The database is looked up once, now; the maker keeps no reference to the store.
  return DatabaseRowQueries(store.Database());
}

RowQueryMaker DatabaseRowQueries(ibx::TIBDatabase& database_ref) {
  // Holds only a pointer, so the database must outlive the maker and the queries it makes. Each
  // call creates a separate transaction, so committing one row query leaves the others alone.
  return [database = &database_ref]() -> std::unique_ptr<RowQuery> {
    auto transaction = std::make_unique<ibx::TIBTransaction>(database);
    auto query = std::make_unique<ibx::TIBQuery>(database);
    query->SetTransaction(transaction.get());
    query->SetParamCheck(true);
    return std::make_unique<IbxRowQuery>(std::move(transaction), std::move(query));
  };
}

}  // namespace zin
