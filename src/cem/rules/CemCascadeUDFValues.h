// Renaming a drop-down value of a user-defined field in every record.
//
// `TCemCascadeUDFValues` runs the server procedures that replace an old
// value by a new one in one column of one table (CEM_CASCADE_UDF_VALUES),
// helped by a temporary index on that column (CEM_CREATE_TEMP_INDEX, dropped
// again by CEM_DROP_TEMP_INDEX). The procedures check the table, column and
// index names and bind the values, so no text of the caller becomes SQL.
//
// It works on the caller's store and so with the caller's login and rights:
// a user who may not change the table cannot rename its values. Each rename
// is its own committed transaction; a failure rolls back only that step.
// The object borrows the store, which must outlive it. One thread.
#pragma once

#include <string>

#include "rtl/StringList.h"

namespace cem {

class TStorage;

class TCemCascadeUDFValues {
 public:
  // Works on `store` (borrowed), which must outlive the object.
  explicit TCemCascadeUDFValues(TStorage& store);
  // Drops the temporary indexes left (DropTempIndexes); errors are swallowed
  // here, since a destructor must not raise: call DropTempIndexes to see them.
  ~TCemCascadeUDFValues();
  TCemCascadeUDFValues(const TCemCascadeUDFValues&) = delete;
  TCemCascadeUDFValues& operator=(const TCemCascadeUDFValues&) = delete;

  // Creates the temporary index of the table and field once per object
  // (committed), then replaces `old_value` by `new_value` in that column of
  // every row (committed). Raises the server's error after rolling the step
  // back; renames committed earlier stay.
  void Execute(const std::string& table_name, const std::string& field_name,
               const std::string& old_value, const std::string& new_value);
  // Drops every temporary index this object created, in one committed step,
  // and forgets them. Raises the server's error after rolling back.
  void DropTempIndexes();

  // "TEMP_<table>_<field>", cut to its first 30 characters.
  static std::string TempIndexName(const std::string& table_name, const std::string& field_name);
  // The names of the temporary indexes created and not dropped yet, sorted.
  const rtl::TStringList& TempIndexNames() const { return FTempIndexNamesList; }

 private:
  TStorage* FStorage;
  rtl::TStringList FTempIndexNamesList;
};

}  // namespace cem
