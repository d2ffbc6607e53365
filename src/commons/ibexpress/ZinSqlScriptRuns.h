// Running an administrator's SQL script on the connection module's database,
// and the record of a run.
//
// `ExecuteScriptOnOwnTransaction` runs the interpreter's script on a
// transaction of its own, so that what the connection's default transaction
// has pending is neither committed nor rolled back by the run.
// `RecordSqlScriptRun` writes the run's row of SY_SQL_SCRIPTS and its entry of
// SY_EVT_ENTRIES in one transaction. `RunScriptCommitted` runs a script file
// on the default transaction and commits it. The functions borrow the
// connection module and use it on the calling thread.
#pragma once

#include <string>

namespace zin {

class TIbxSqlScriptInterpreter;
class TZinIbxDataModule;

// The SQL text with the password literals of its user statements masked,
// for texts that are shown, mailed or stored.
std::string MaskScriptPasswords(const std::string& sql);

// Points the interpreter at the connection's database and a new transaction,
// runs the script it was given and commits what the script left open. When
// the run raises, what it left uncommitted is rolled back (a rollback that
// fails is logged: the error that stopped the run is the one raised) and the
// error propagates; what the script committed itself stays.
void ExecuteScriptOnOwnTransaction(TZinIbxDataModule& connection,
                                   TIbxSqlScriptInterpreter& interpreter);

// One run of a script, as recorded.
struct SqlScriptRunRecord {
  std::string file_name;
  // The file's text; its password literals are masked before it is stored.
  std::string script_text;
  bool successful = false;
  std::string error_text;
  // The event entry: its process, type ("I", "W"), source (the program) and
  // description (cut to the column's 255 characters by the statement).
  std::string event_process;
  std::string event_type;
  std::string event_source;
  std::string event_description;
};

// Inserts the run's row and its event entry as parameters, on a transaction
// of its own; both go in or neither does. Raises the access layer's error
// when the rows cannot be written.
void RecordSqlScriptRun(TZinIbxDataModule& connection, const SqlScriptRunRecord& run);

// Runs the script file on the connection's default transaction (started when
// it is not active) with a temporary interpreter, then commits it. Errors
// propagate and leave the transaction to its owner.
void RunScriptCommitted(TZinIbxDataModule& connection, const std::string& file_name);

}  // namespace zin
