// A bare SQL statement on a database and transaction.
//
// `TIBSQL` prepares its text once, binds its parameters, and either runs it
// (INSERT, UPDATE, DDL, EXECUTE PROCEDURE ...) or opens a forward-only cursor
// for a SELECT, positioned on the first row when `GoToFirstRecordOnExecute` is
// on (the default). Without an explicit transaction it runs on the database's
// default transaction; it starts that transaction when it is not active and
// never commits it. Changing the SQL text unprepares the statement.
//
// Parameter checking (on by default) turns ":NAME" into parameters (see
// IBParams.h); switched off, the text goes to the server unchanged, so a colon
// in it stays literal text.
//
// Server errors raise EIBInterBaseError with the statement's text in
// Context(); afterwards the statement is closed and the connection stays
// usable. Misuse raises EIBClientError. The statement's server handle is freed
// when the database disconnects, its cursor is closed when its transaction
// ends, and the destructor closes and never throws. One thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "commons/ibx/IBBase.h"
#include "commons/ibx/IBField.h"
#include "commons/ibx/IBParams.h"
#include "rtl/StringList.h"

namespace ibx {

class TIBDatabase;
class TIBTransaction;

class TIBSQL : public IBDatabaseClient, public IBTransactionClient {
 public:
  TIBSQL();
  explicit TIBSQL(TIBDatabase* database);
  ~TIBSQL() override;
  TIBSQL(const TIBSQL&) = delete;
  TIBSQL& operator=(const TIBSQL&) = delete;

  TIBDatabase* Database() const;
  void SetDatabase(TIBDatabase* database);
  // The explicit transaction; nullptr means the database's default transaction.
  TIBTransaction* Transaction() const;
  void SetTransaction(TIBTransaction* transaction);

  // The statement's lines; the server receives them joined by line breaks.
  rtl::TStringList& SQL();
  void SetSQLText(std::string_view text);
  bool ParamCheck() const;
  void SetParamCheck(bool check);
  bool GoToFirstRecordOnExecute() const;
  void SetGoToFirstRecordOnExecute(bool go);

  void Prepare();
  void Unprepare() noexcept;
  bool Prepared() const;

  TIBParams& Params();
  TIBParam& ParamByName(std::string_view name);

  // Runs the statement; a SELECT opens its cursor. Raises EIBClientError when
  // a cursor is already open.
  void ExecQuery();
  // Fetches the next row; false (and Eof) when there is none.
  bool Next();
  // Closes the cursor; nothing happens when none is open.
  void Close() noexcept;
  // True while a cursor is open.
  bool Open() const;
  bool Eof() const;
  // True until the cursor has moved past its first row.
  bool Bof() const;
  // Rows fetched since the statement ran.
  std::int64_t FetchedRows() const;
  // Whether the prepared statement returns rows through a cursor (prepares it).
  bool ReturnsRows();
  // Rows changed by the last statement run (0 for a SELECT).
  std::int64_t RowsAffected() const;

  int FieldCount() const;
  // Raises EIBClientError for an index out of range.
  TIBField& Fields(int index);
  TIBField& operator[](int index) { return Fields(index); }
  // Names compare in any case; raises EIBClientError "Field \"X\" not found".
  TIBField& FieldByName(std::string_view name);
  TIBField* FindField(std::string_view name);

  // For the data sets of this layer: an open cursor of a data set holds its
  // transaction's auto-stop action.
  void SetDataSetMode(bool data_set);
  // The transaction the statement runs on (explicit or default); may be nullptr.
  TIBTransaction* EffectiveTransaction() const;

 private:
  void DatabaseDisconnecting() noexcept override;
  void DatabaseFreed() noexcept override;
  void TransactionEnding() noexcept override;
  void TransactionFreed() noexcept override;
  bool HoldsAutoStop() const noexcept override;

  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace ibx
