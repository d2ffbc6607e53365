// A forward-only data set over a SELECT.
//
// `TIBQuery` opens its SQL text as a cursor positioned on the first row,
// moves with `Next` until `Eof`, and reads columns by name or index. It runs
// on its explicit transaction or, without one, on the database's default
// transaction, which it starts when that is not active. It is a data set: an
// open query holds its transaction's auto-stop action, and closing the last
// open query on a transaction runs that action (for example a rollback of a
// read transaction). `ExecSQL` runs a statement that returns no rows and
// leaves the transaction as it is (no auto-stop, so no write is undone). Rows are
// never counted or cached; the cursor only moves forward.
//
// Parameters, errors and thread rules are those of `TIBSQL`. The destructor
// closes the query (running the auto-stop action, with any error ignored).
#pragma once

#include <cstdint>
#include <string_view>

#include "commons/ibx/IBSQL.h"

namespace ibx {

class TIBQuery {
 public:
  TIBQuery();
  explicit TIBQuery(TIBDatabase* database);
  ~TIBQuery();
  TIBQuery(const TIBQuery&) = delete;
  TIBQuery& operator=(const TIBQuery&) = delete;

  TIBDatabase* Database() const { return FSQL.Database(); }
  void SetDatabase(TIBDatabase* database) { FSQL.SetDatabase(database); }
  TIBTransaction* Transaction() const { return FSQL.Transaction(); }
  void SetTransaction(TIBTransaction* transaction) { FSQL.SetTransaction(transaction); }

  rtl::TStringList& SQL() { return FSQL.SQL(); }
  void SetSQLText(std::string_view text) { FSQL.SetSQLText(text); }
  bool ParamCheck() const { return FSQL.ParamCheck(); }
  void SetParamCheck(bool check) { FSQL.SetParamCheck(check); }
  // The cursor always moves forward only; the switch is kept for callers that set it.
  bool Unidirectional() const { return true; }
  void SetUnidirectional(bool) {}

  void Prepare() { FSQL.Prepare(); }
  void Unprepare() noexcept { FSQL.Unprepare(); }
  bool Prepared() const { return FSQL.Prepared(); }
  TIBParams& Params() { return FSQL.Params(); }
  TIBParam& ParamByName(std::string_view name) { return FSQL.ParamByName(name); }

  // Opens the cursor on the first row; nothing happens when already open.
  // Raises EIBClientError when the statement returns no rows.
  void Open();
  // Closes the cursor and runs the transaction's auto-stop check.
  void Close();
  bool Active() const { return FSQL.Open(); }
  void SetActive(bool active);
  void Next() { FSQL.Next(); }
  bool Eof() const { return FSQL.Eof(); }
  bool Bof() const { return FSQL.Bof(); }
  // True when the query is open and had no row.
  bool IsEmpty() const { return Active() && Eof() && FSQL.FetchedRows() == 0; }

  // Runs a statement that returns no rows (a SELECT is run and closed).
  void ExecSQL();
  std::int64_t RowsAffected() const { return FSQL.RowsAffected(); }

  int FieldCount() const { return FSQL.FieldCount(); }
  TIBField& Fields(int index) { return FSQL.Fields(index); }
  TIBField& FieldByName(std::string_view name) { return FSQL.FieldByName(name); }
  TIBField* FindField(std::string_view name) { return FSQL.FindField(name); }

 private:
  TIBSQL FSQL;
};

}  // namespace ibx
