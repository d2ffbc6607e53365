// A call of a stored procedure with input and output parameters.
//
// `TIBStoredProc` reads the procedure's parameters from the system table
// RDB$PROCEDURE_PARAMETERS when first needed (`Prepare`), offers them by name
// (inputs first, then outputs, each in declaration order), and runs
// "EXECUTE PROCEDURE" with the inputs; afterwards the outputs hold the values
// the procedure returned. An input left unset is sent as null. It runs on its
// explicit transaction or the database's default transaction, starting it
// when needed and never committing it. Errors as for `TIBSQL`; an unknown
// procedure raises EIBClientError. One thread at a time.
#pragma once

#include <string>
#include <string_view>

#include "commons/ibx/IBParams.h"
#include "commons/ibx/IBSQL.h"

namespace ibx {

class TIBStoredProc {
 public:
  TIBStoredProc();
  explicit TIBStoredProc(TIBDatabase* database);
  TIBStoredProc(const TIBStoredProc&) = delete;
  TIBStoredProc& operator=(const TIBStoredProc&) = delete;

  TIBDatabase* Database() const { return FSQL.Database(); }
  void SetDatabase(TIBDatabase* database);
  TIBTransaction* Transaction() const { return FSQL.Transaction(); }
  void SetTransaction(TIBTransaction* transaction) { FSQL.SetTransaction(transaction); }

  const std::string& StoredProcName() const { return FStoredProcName; }
  void SetStoredProcName(std::string name);

  // Reads the parameter list; nothing happens when already read.
  void Prepare();
  bool Prepared() const { return FPrepared; }
  // Inputs first, then outputs (prepares when needed).
  TIBParams& Params();
  TIBParam& ParamByName(std::string_view name) { return Params().ByName(name); }
  int InputCount() const { return FInputCount; }
  // The statement text sent to the server (after Prepare).
  const std::string& StatementText() const { return FStatement; }

  void ExecProc();

 private:
  TIBSQL FSQL;
  std::string FStoredProcName;
  bool FPrepared = false;
  TIBParams FParams;
  int FInputCount = 0;
  std::string FStatement;
};

}  // namespace ibx
