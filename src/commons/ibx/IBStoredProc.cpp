/*
 * Turns a procedure name into an EXECUTE PROCEDURE statement by looking it up in the system
 * tables, then runs it. Prepare fills FParams, FInputCount and FStatement together, and FPrepared
 * says whether they match the current name and database. Params and ExecProc both call Prepare
 * first, so callers need not. FInputCount splits FParams: indexes below it are inputs, the rest
 * outputs.
 */
#include "commons/ibx/IBStoredProc.h"

#include "commons/ibx/IBErrors.h"
#include "rtl/SysUtils.h"

namespace ibx {

namespace {

// Tells whether a stored name can go into the statement unquoted: MY_PROC1 can, while MyProc or an
// empty name cannot, because unquoted names are folded to upper case.
bool IsPlainIdentifier(const std::string& name) {
  if (name.empty() || !(name[0] >= 'A' && name[0] <= 'Z')) return false;
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$')) return false;
  }
  return true;
}

std::string QuoteIdentifier(const std::string& name) {
  if (IsPlainIdentifier(name)) return name;
  return rtl::AnsiQuotedStr(name, '"');
}

}  // namespace

TIBStoredProc::TIBStoredProc() { FSQL.SetParamCheck(false); }

TIBStoredProc::TIBStoredProc(TIBDatabase* database) : TIBStoredProc() { SetDatabase(database); }

void TIBStoredProc::SetDatabase(TIBDatabase* database) {
  FSQL.SetDatabase(database);
  FPrepared = false;
}

void TIBStoredProc::SetStoredProcName(std::string name) {
  FStoredProcName = rtl::Trim(name);
  // Parameter values set for the previous name are dropped here too.
  FPrepared = false;
  FParams.Clear();
}

void TIBStoredProc::Prepare() {
  if (FPrepared) return;
  if (FStoredProcName.empty()) throw EIBClientError("No stored procedure name given");

  // The name as given, or as the server stores an unquoted name (upper case).
  TIBSQL lookup(FSQL.Database());
  lookup.SetTransaction(FSQL.Transaction());
  // The ordering makes an exact match win: given "foo" when both "foo" and "FOO" exist, the first
  // row is "foo".
  lookup.SetSQLText(
      "select rdb$procedure_name from rdb$procedures"
      " where rdb$procedure_name in (:name, :upper_name) and rdb$package_name is null"
      " order by case when rdb$procedure_name = :name then 0 else 1 end");
  lookup.ParamByName("name").SetAsString(FStoredProcName);
  lookup.ParamByName("upper_name").SetAsString(rtl::UpperCase(FStoredProcName));
  lookup.ExecQuery();
  if (lookup.Eof()) {
    throw EIBClientError("Stored procedure \"" + FStoredProcName + "\" not found");
  }
  const std::string name = rtl::TrimRight(lookup.Fields(0).AsString());
  lookup.Close();

  // Type 0 marks an input, so sorting by type puts the inputs first, which the split at
  // FInputCount relies on.
  lookup.SetSQLText(
      "select rdb$parameter_name, rdb$parameter_type from rdb$procedure_parameters"
      " where rdb$procedure_name = :name and rdb$package_name is null"
      " order by rdb$parameter_type, rdb$parameter_number");
  lookup.ParamByName("name").SetAsString(name);
  lookup.ExecQuery();
  FParams.Clear();
  FInputCount = 0;
  while (!lookup.Eof()) {
    std::string param = rtl::TrimRight(lookup.Fields(0).AsString());
    if (lookup.Fields(1).AsInteger() == 0) ++FInputCount;
    FParams.Add(std::move(param));
    lookup.Next();
  }
  lookup.Close();

  FStatement = "EXECUTE PROCEDURE " + QuoteIdentifier(name);
  if (FInputCount > 0) {
    FStatement += " (";
    for (int i = 0; i < FInputCount; ++i) FStatement += i == 0 ? "?" : ", ?";
    FStatement += ")";
  }
  FSQL.SetSQLText(FStatement);
  // Set last, so that an exception above leaves the object unprepared and the next call reads
  // everything again.
  FPrepared = true;
}

TIBParams& TIBStoredProc::Params() {
  Prepare();
  return FParams;
}

void TIBStoredProc::ExecProc() {
  Prepare();
  FSQL.Prepare();
  TIBParams& call = FSQL.Params();
  for (int i = 0; i < FInputCount && i < call.PlaceholderCount(); ++i) {
    call.AtPlaceholder(i).SetValue(FParams.Items(i).Value());
  }
  FSQL.ExecQuery();
  for (int i = FInputCount; i < FParams.Count(); ++i) {
    // Outputs are matched by name, not position; one without a field gets an empty SqlValue
    // instead of keeping the previous call's result.
    TIBField* field = FSQL.FindField(FParams.Items(i).Name());
    FParams.Items(i).SetValue(field != nullptr ? field->Value() : SqlValue());
  }
}

}  // namespace ibx
