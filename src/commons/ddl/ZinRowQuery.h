// A statement that reads rows forward, in a transaction it owns, for the
// layers that may not include the database access layer (the report engine
// and its executors): they set its text and parameters, open it and copy its
// rows, while the access layer stays behind the implementation, which the
// layer that makes the store provides (commons/ibexpress). Values come back
// as the reports read them: texts, integers (scaled ones as floating values),
// floating values, dates as date variants, Booleans and null.
//
// One thread uses a query; `CountOnOwnAttachment` hands its statement to
// another.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include "rtl/Variant.h"

namespace zin {

class RowQuery {
 public:
  RowQuery() = default;
  RowQuery(const RowQuery&) = delete;
  RowQuery& operator=(const RowQuery&) = delete;
  virtual ~RowQuery() = default;

  // Whether ":name" references in the text are parameters; set before the
  // text.
  virtual void SetParamCheck(bool check) = 0;
  // Replaces the statement's text (one line; empty clears it).
  virtual void SetSQL(const std::string& sql) = 0;
  // The text as it goes to the server, its line ended.
  virtual std::string SQL() = 0;

  // The parameters of the text, in order of first reference.
  virtual int ParamCount() = 0;
  virtual std::string ParamName(int index) = 0;
  virtual rtl::Variant ParamValue(int index) = 0;
  // An empty variant binds null.
  virtual void SetParam(int index, const rtl::Variant& value) = 0;
  // Binds the text to the parameter of that name (any case); false when the
  // statement has none.
  virtual bool SetParamText(std::string_view name, const std::string& value) = 0;
  // The same, but a statement without the parameter raises the access
  // layer's error.
  virtual void SetParamTextByName(std::string_view name, const std::string& value) = 0;
  // Sets every parameter to null.
  virtual void ClearParams() = 0;

  virtual bool InTransaction() = 0;
  virtual void StartTransaction() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;

  // Runs the statement, positioned on its first row. Errors of the server
  // raise the access layer's error.
  virtual void Open() = 0;
  virtual bool Active() = 0;
  virtual bool Eof() = 0;
  virtual void Next() = 0;
  virtual void Close() = 0;

  // The columns of the open statement.
  virtual int FieldCount() = 0;
  virtual std::string FieldName(int index) = 0;
  // The column of that name (any case); raises the access layer's error
  // when the statement has none.
  virtual int FieldIndex(std::string_view name) = 0;
  // The current row's value of a column, read as the access layer's field
  // reads it (null reads "" and 0).
  virtual bool IsNull(int index) = 0;
  virtual std::string AsString(int index) = 0;
  virtual std::int32_t AsInteger(int index) = 0;
  virtual std::int64_t AsInt64(int index) = 0;
  // As the reports read it (see above).
  virtual rtl::Variant Value(int index) = 0;

  // The statement and its parameter values as they stand, to be read on a
  // connection of its own to the same database, for another thread: the
  // work connects, answers the first column of the first row as an integer
  // (0 without a row) and disconnects. A stop request cancels the server's
  // request; the work then answers 0, whatever the cancelled request raised.
  // Made on this query's thread, since the connection it copies belongs to
  // it.
  using CountWork = std::function<int(std::stop_token)>;
  virtual CountWork CountOnOwnAttachment() = 0;
};

// Makes a query on a database that the maker stands for.
using RowQueryMaker = std::function<std::unique_ptr<RowQuery>()>;

}  // namespace zin
