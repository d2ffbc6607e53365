// The store's wrappers of the server procedures (declared in CEMDaoProcedures.inc).
//
// Three call forms: an executable procedure run with EXECUTE PROCEDURE and
// its outputs read by name; a selectable procedure read for one row; and a
// selectable procedure read for all its rows. The select forms build their
// text line by line ("select ", "  COL", ", COL", "  from PROC", "( :IN",
// ", :IN", ")"), which the trace shows as it is.
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include "cem/ddl/CEMDao.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBStoredProc.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/IBTransactionGuard.h"

namespace cem {

// Runs the server's stored procedures for the store and hands their outputs back as plain values
// or as objects the store owns. Each member only names a procedure, its inputs and the output
// wanted; the helpers pass that down to Execute or Select, and both do their work inside
// InTransaction. Result objects are registered with AddResult, so callers borrow the pointers and
// lose them when the store frees that result scope. Single-row results derive from TObject, while
// multi-row results are a collection of collection items. The store's caches are not touched here.
RTL_IMPLEMENT_CLASS(TCemoccOwnersResult, rtl::TObject)
RTL_IMPLEMENT_CLASS(TCemplotOccupantsResult, rtl::TObject)
RTL_IMPLEMENT_CLASS(TCemplotOwnersAndOccupantsResult, rtl::TObject)
RTL_IMPLEMENT_CLASS(TCemplotReservednamesResult, rtl::TObject)
RTL_IMPLEMENT_CLASS(TQvGraveAliasesExecResult, rtl::TObject)
RTL_IMPLEMENT_CLASS(TQvRptCensusExecResult, rtl::TCollectionItem)
RTL_IMPLEMENT_CLASS(TQvUpdateDuplicateContactsResult, rtl::TCollectionItem)
RTL_IMPLEMENT_CLASS(TSyAthPrivilegeGrantsResult, rtl::TCollectionItem)
RTL_IMPLEMENT_CLASS(TSyAthUsersRightsGrantsResult, rtl::TCollectionItem)
RTL_IMPLEMENT_CLASS(TQvRptCensusExecResultSet, rtl::TCollection)
RTL_IMPLEMENT_CLASS(TQvUpdateDuplicateContactsResultSet, rtl::TCollection)
RTL_IMPLEMENT_CLASS(TSyAthPrivilegeGrantsResultSet, rtl::TCollection)
RTL_IMPLEMENT_CLASS(TSyAthUsersRightsGrantsResultSet, rtl::TCollection)

namespace {

// One procedure input. The name is a view, which suits the string literals passed here; a name
// built at run time would have to outlive the whole call.
struct In {
  std::string_view name;
  ibx::SqlValue value;
};

// Text and Int fix the SQL type of an input where the list is written, so the number 12 and the
// text "12" stay different values.
ibx::SqlValue Text(const std::string& text) { return ibx::SqlValue::Text(text); }
ibx::SqlValue Int(std::int32_t value) { return ibx::SqlValue::Integer(value); }

// Runs `call` inside the store's transaction. Outside a procedure group (no
// active transaction) the call gets a transaction of its own that is
// committed when it ends, so that what the procedure did (numbers reserved,
// rows changed) is neither lost nor left pending; a failed call rolls it back.
// The guard keeps the store's automatic ending off meanwhile, so that the
// cursor of a select form closing does not end the transaction under it.
template <class Call>
auto InTransaction(TStorage& store, Call call) {
  // The guard is declared before the call runs, so everything the call creates locally is
  // destroyed before the guard ends the transaction, also when an exception leaves the call.
  ibx::TransactionGuard guard(store.Transaction(), ibx::TransactionStart::kJoin);
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    // Reached only when the call returned normally. An exception skips it, and the guard's
    // destructor then deals with the transaction.
    guard.Commit();
  } else {
    auto result = call();
    guard.Commit();
    return result;
  }
}

// EXECUTE PROCEDURE with the inputs set by name; `read` sees the outputs.
void Execute(TStorage& store, std::string_view procedure, std::initializer_list<In> inputs,
             const std::function<void(ibx::TIBStoredProc&)>& read = {}) {
  // Capturing by reference is sound because the callback runs before Execute returns, while the
  // caller's input list is still alive.
  InTransaction(store, [&] {
    ibx::TIBStoredProc call(&store.Database());
    // The call must use the store's own transaction, the one the guard joined or started;
    // otherwise the commit would not cover the procedure's work.
    call.SetTransaction(&store.Transaction());
    // The name comes before the inputs, because the parameters looked up below belong to the named
    // procedure.
    call.SetStoredProcName(std::string(procedure));
    for (const In& input : inputs) call.ParamByName(input.name).SetValue(input.value);
    call.ExecProc();
    // Outputs live in the local call object, so they have to be read here, before it is destroyed.
    // This is also before the commit: if reading fails, for instance on an output name the
    // procedure lacks, the commit is not reached.
    if (read) read(call);
  });
}

// The select text of a selectable procedure.
void SelectText(ibx::TIBQuery& query, std::string_view procedure,
                std::span<const std::string_view> columns, std::initializer_list<In> inputs) {
  // For QvCountDeeds the lines become "select ", "  NROWS", "  from QV_COUNT_DEEDS", "(
  // :CEM_CODE", ", :DEEDNBR", ")". The server matches the arguments of a selectable procedure by
  // position, and the :NAME markers only serve to bind values on this side. The order of the input
  // list must therefore be the procedure's declared order; swapping two entries would pass the
  // values to the wrong arguments without any name error.
  query.SQL().Clear();
  query.SQL().Add("select ");
  for (std::size_t i = 0; i < columns.size(); ++i)
    query.SQL().Add((i == 0 ? "  " : ", ") + std::string(columns[i]));
  query.SQL().Add("  from " + std::string(procedure));
  bool first = true;
  for (const In& input : inputs) {
    query.SQL().Add((first ? "( :" : ", :") + std::string(input.name));
    first = false;
  }
  // Without inputs neither parenthesis is written, so the text ends after the procedure's name.
  if (inputs.size() > 0) query.SQL().Add(")");
  // Values are bound in a second pass, once the text is complete, because a parameter exists only
  // when the text mentions it.
  for (const In& input : inputs) query.ParamByName(input.name).SetValue(input.value);
}

// Opens the select and calls `row` for the first row only (one_row) or for
// every row.
void Select(TStorage& store, std::string_view procedure, std::span<const std::string_view> columns,
            std::initializer_list<In> inputs, bool one_row,
            const std::function<void(ibx::TIBQuery&)>& before, const std::function<void(ibx::TIBQuery&)>& row) {
  // Both callbacks run inside the transaction, so an exception from either one also prevents the
  // commit.
  InTransaction(store, [&] {
    ibx::TIBQuery query(&store.Database());
    query.SetTransaction(&store.Transaction());
    SelectText(query, procedure, columns, inputs);
    query.Open();
    // Called once, after the open succeeded and before any row is looked at. A select that fails
    // to open thus leaves no result object behind in the store, while one that opens without rows
    // still gets its object.
    if (before) before(query);
    for (; !query.Eof(); query.Next()) {
      row(query);
      // Leaves before Next, so a one-row form never asks for a second row and further rows are
      // silently ignored.
      if (one_row) break;
    }
    // The cursor is closed while the transaction is still active; the commit follows when the
    // callback returns.
    query.Close();
  });
}

// Copies outputs into a result by position: kColumns[i] is both the name looked up in the source
// and the slot i in Values. For the select forms the same list also produced the select columns,
// so the names always agree. Reordering kColumns moves the values with it, and code that reads
// Values by a fixed index has to follow.
template <class Result, class Source>
void Fill(Result& result, Source& source) {
  for (std::size_t i = 0; i < Result::kColumns.size(); ++i) {
    // The two sources offer different lookups, ParamByName for outputs and FieldByName for
    // columns. The choice is made at compile time, so only the matching branch has to compile for
    // a given source.
    if constexpr (std::is_same_v<Source, ibx::TIBStoredProc>) {
      result.Values.Set(i, source.ParamByName(Result::kColumns[i]).Value());
    } else {
      result.Values.Set(i, source.FieldByName(Result::kColumns[i]).Value());
    }
  }
}

// Form A with a result object: made after the run, owned by the store, then filled.
template <class Result>
Result* ExecuteForObject(TStorage& store, std::string_view procedure, std::initializer_list<In> inputs) {
  // Set in the callback, which runs after a successful execution. A failing procedure throws past
  // the return, so the caller gets an object or an exception, not nullptr.
  Result* result = nullptr;
  Execute(store, procedure, inputs, [&](ibx::TIBStoredProc& call) {
    // The store takes ownership before the object is filled. If Fill throws, the partly filled
    // object stays with the store's results and is freed with them.
    result = store.AddResult(std::make_unique<Result>());
    Fill(*result, call);
  });
  return result;
}

// Form B with a result object: made and owned before the row is read, so it
// exists (empty) when the procedure gives no row.
template <class Result>
Result* SelectObject(TStorage& store, std::string_view procedure, std::initializer_list<In> inputs) {
  // The first callback always runs before the second, so the row callback can rely on a non-null
  // result. Callers cannot use nullptr as a test for "no row"; the object then simply has no
  // values filled in.
  Result* result = nullptr;
  Select(store, procedure, Result::kColumns, inputs, true,
         [&](ibx::TIBQuery&) { result = store.AddResult(std::make_unique<Result>()); },
         [&](ibx::TIBQuery& query) { Fill(*result, query); });
  return result;
}

// Form C: the set is made and owned after the select opens, one item per row.
template <class Set>
Set* SelectSet(TStorage& store, std::string_view procedure, std::initializer_list<In> inputs) {
  // A procedure that gives no rows yields an empty set rather than nullptr. Each row adds its item
  // before the item is filled, so an exception during Fill leaves a last incomplete item in the
  // set that the store still owns.
  Set* set = nullptr;
  Select(store, procedure, Set::ItemType::kColumns, inputs, false,
         [&](ibx::TIBQuery&) { set = store.AddResult(std::make_unique<Set>()); },
         [&](ibx::TIBQuery& query) { Fill(*set->Add(), query); });
  return set;
}

// The 0 is only a starting value: once the procedure has run, it is replaced by the named output,
// and a failure throws instead of returning 0.
std::int32_t ExecuteForInteger(TStorage& store, std::string_view procedure,
                               std::initializer_list<In> inputs, std::string_view output) {
  std::int32_t value = 0;
  Execute(store, procedure, inputs, [&](ibx::TIBStoredProc& call) { value = call.ParamByName(output).AsInteger(); });
  return value;
}

// The text counterpart of ExecuteForInteger. The string is taken while the call object still
// exists and returned by value, so it does not belong to a result scope.
std::string ExecuteForText(TStorage& store, std::string_view procedure,
                           std::initializer_list<In> inputs, std::string_view output) {
  std::string value;
  Execute(store, procedure, inputs, [&](ibx::TIBStoredProc& call) { value = call.ParamByName(output).AsString(); });
  return value;
}

// Form B with one column: its value, or empty / 0 without a row.
ibx::SqlValue SelectValue(TStorage& store, std::string_view procedure, std::string_view column,
                          std::initializer_list<In> inputs) {
  ibx::SqlValue value;
  // Select only borrows this one-element array through a span. It is a local here, which is enough
  // because Select has finished with it when it returns.
  const std::string_view columns[] = {column};
  // No object has to be made before the row, hence the empty callback, which Select tests before
  // calling.
  Select(store, procedure, columns, inputs, true, {},
         [&](ibx::TIBQuery& query) { value = query.FieldByName(column).Value(); });
  return value;
}

}  // namespace

// These procedures take no inputs and have no output read here. Called outside a procedure group,
// each one is committed separately, so a sequence of them is not undone as a whole when a later
// one fails; an active transaction around the sequence keeps it together.
void TStorage::CemcfAfterDbImport() { Execute(*this, "CEMCF_AFTER_DB_IMPORT", {}); }
void TStorage::CemcfCalibrateGenerators() { Execute(*this, "CEMCF_CALIBRATE_GENERATORS", {}); }
void TStorage::CemcfCleanDbForImport() { Execute(*this, "CEMCF_CLEAN_DB_FOR_IMPORT", {}); }
void TStorage::CemcfPopulateNullRows() { Execute(*this, "CEMCF_POPULATE_NULL_ROWS", {}); }
void TStorage::CemcfPopulateUdfDefs() { Execute(*this, "CEMCF_POPULATE_UDF_DEFS", {}); }
void TStorage::CemcfThereCanBeOnlyOne() { Execute(*this, "CEMCF_THERE_CAN_BE_ONLY_ONE", {}); }
void TStorage::CemOccFillDn() { Execute(*this, "CEM_OCC_FILL_DN", {}); }
void TStorage::QvRemoveDuplicateContacts() { Execute(*this, "QV_REMOVE_DUPLICATE_CONTACTS", {}); }
// No output is read, so anything this check has to report can reach the caller only as an
// exception.
void TStorage::SyAthCheckSysdba() { Execute(*this, "SY_ATH_CHECK_SYSDBA", {}); }
void TStorage::SyAthPrivilegeGrantsExec() { Execute(*this, "SY_ATH_PRIVILEGE_GRANTS_EXEC", {}); }
void TStorage::SyGroupusersCleanup() { Execute(*this, "SY_GROUPUSERS_CLEANUP", {}); }

void TStorage::CemdeedDeleteOrphanDeeds(const std::string& Deedcemcode, const std::string& Deednbr) {
  Execute(*this, "CEMDEED_DELETE_ORPHAN_DEEDS", {{"DEEDCEMCODE", Text(Deedcemcode)}, {"DEEDNBR", Text(Deednbr)}});
}

// Table and field names travel as text values, like the old and new value. Rows changed on the
// server are not reread, so rows already in the store's caches keep what they held.
void TStorage::CemCascadeUdfValues(const std::string& TableName, const std::string& FieldName,
                                   const std::string& OldValue, const std::string& NewValue) {
  Execute(*this, "CEM_CASCADE_UDF_VALUES",
          {{"TABLE_NAME", Text(TableName)}, {"FIELD_NAME", Text(FieldName)},
           {"OLD_VALUE", Text(OldValue)}, {"NEW_VALUE", Text(NewValue)}});
}

// Outside a procedure group the work is committed before this returns and later transactions can
// see it; inside one it waits for the group's commit.
void TStorage::CemCreateTempIndex(const std::string& IndexName, const std::string& TableName,
                                  const std::string& FieldNames) {
  Execute(*this, "CEM_CREATE_TEMP_INDEX",
          {{"INDEX_NAME", Text(IndexName)}, {"TABLE_NAME", Text(TableName)}, {"FIELD_NAMES", Text(FieldNames)}});
}

void TStorage::CemDelOrphanContactdeeds(std::int32_t Contactid) {
  Execute(*this, "CEM_DEL_ORPHAN_CONTACTDEEDS", {{"CONTACTID", Int(Contactid)}});
}

void TStorage::CemDropTempIndex(const std::string& IndexName) {
  Execute(*this, "CEM_DROP_TEMP_INDEX", {{"INDEX_NAME", Text(IndexName)}});
}

// The text is handed over as given; this code neither checks nor translates it.
void TStorage::QvContactsSetallowduplicates(const std::string& Allowdups) {
  Execute(*this, "QV_CONTACTS_SETALLOWDUPLICATES", {{"ALLOWDUPS", Text(Allowdups)}});
}

void TStorage::QvEsriAddPlotidUpdateQ(std::int32_t Queuetype, std::int32_t PlotId, const std::string& Descr) {
  Execute(*this, "QV_ESRI_ADD_PLOTID_UPDATE_Q",
          {{"QUEUETYPE", Int(Queuetype)}, {"PLOT_ID", Int(PlotId)}, {"DESCR", Text(Descr)}});
}

// New and old values alternate with different types here. Inputs of this form are set by name, so
// each pair must keep its value beside the right name.
void TStorage::QvFixOtherGravesImages(const std::string& Cemcode, const std::string& Newtitle,
                                      const std::string& Newfilename, const std::string& Oldfilename,
                                      std::int32_t Newsecuredimgsearchpathnbr,
                                      std::int32_t Oldsecuredimgsearchpathnbr) {
  Execute(*this, "QV_FIX_OTHER_GRAVES_IMAGES",
          {{"CEMCODE", Text(Cemcode)},
           {"NEWTITLE", Text(Newtitle)},
           {"NEWFILENAME", Text(Newfilename)},
           {"OLDFILENAME", Text(Oldfilename)},
           {"NEWSECUREDIMGSEARCHPATHNBR", Int(Newsecuredimgsearchpathnbr)},
           {"OLDSECUREDIMGSEARCHPATHNBR", Int(Oldsecuredimgsearchpathnbr)}});
}

void TStorage::QvRemoveCaretakersExec(std::int32_t ContactId) {
  Execute(*this, "QV_REMOVE_CARETAKERS_EXEC", {{"CONTACT_ID", Int(ContactId)}});
}

void TStorage::QvUpdateServiceitemsExec(std::int32_t ContactId) {
  Execute(*this, "QV_UPDATE_SERVICEITEMS_EXEC", {{"CONTACT_ID", Int(ContactId)}});
}

// Like the two checks below, this returns nothing, and a refusal can show only as an exception.
// The variants ending in "syn" give their answer as text instead.
void TStorage::SyAthCheckAppGroups(const std::string& AppCode) {
  Execute(*this, "SY_ATH_CHECK_APP_GROUPS", {{"APP_CODE", Text(AppCode)}});
}

void TStorage::SyAthCheckGroups(const std::string& GroupCode) {
  Execute(*this, "SY_ATH_CHECK_GROUPS", {{"GROUP_CODE", Text(GroupCode)}});
}

void TStorage::SyAthCheckRights(const std::string& RightCode) {
  Execute(*this, "SY_ATH_CHECK_RIGHTS", {{"RIGHT_CODE", Text(RightCode)}});
}

// Only one number comes back, whatever HowMany is. Outside a procedure group the call commits at
// once, so abandoning the caller's later changes does not undo what the procedure did; inside a
// group it shares the group's fate.
std::int32_t TStorage::CemcntrlNewId(const std::string& CemCode, std::int32_t CntrlType, std::int32_t HowMany) {
  return ExecuteForInteger(*this, "CEMCNTRL_NEW_ID",
                           {{"CEM_CODE", Text(CemCode)}, {"CNTRL_TYPE", Int(CntrlType)}, {"HOW_MANY", Int(HowMany)}},
                           "FIRST_NEW_ID");
}

std::int32_t TStorage::CemdeedNewId(const std::string& CemCode, std::int32_t HowMany) {
  return ExecuteForInteger(*this, "CEMDEED_NEW_ID", {{"CEM_CODE", Text(CemCode)}, {"HOW_MANY", Int(HowMany)}},
                           "FIRST_NEW_ID");
}

std::int32_t TStorage::CemimageNewId(const std::string& CemCode, std::int32_t HowMany) {
  return ExecuteForInteger(*this, "CEMIMAGE_NEW_ID", {{"CEM_CODE", Text(CemCode)}, {"HOW_MANY", Int(HowMany)}},
                           "FIRST_NEW_ID");
}

// Unlike its neighbours this one takes an image code instead of a count, and reads IMG_SEQ rather
// than FIRST_NEW_ID.
std::int32_t TStorage::CemimageNewPk(const std::string& CemCode, std::int32_t ImgCode) {
  return ExecuteForInteger(*this, "CEMIMAGE_NEW_PK", {{"CEM_CODE", Text(CemCode)}, {"IMG_CODE", Int(ImgCode)}},
                           "IMG_SEQ");
}

std::int32_t TStorage::CemmapsNewId(const std::string& CemCode, std::int32_t HowMany) {
  return ExecuteForInteger(*this, "CEMMAPS_NEW_ID", {{"CEM_CODE", Text(CemCode)}, {"HOW_MANY", Int(HowMany)}},
                           "FIRST_NEW_ID");
}

std::int32_t TStorage::CemoccNewId(const std::string& CemCode, std::int32_t HowMany) {
  return ExecuteForInteger(*this, "CEMOCC_NEW_ID", {{"CEM_CODE", Text(CemCode)}, {"HOW_MANY", Int(HowMany)}},
                           "FIRST_NEW_ID");
}

std::int32_t TStorage::CemplotRowcount() { return ExecuteForInteger(*this, "CEMPLOT_ROWCOUNT", {}, "NROWS"); }

std::string TStorage::QvContactsGetallowduplicates() {
  return ExecuteForText(*this, "QV_CONTACTS_GETALLOWDUPLICATES", {}, "ALLOWDUPS");
}

// The answer is the procedure's own text, not a bool; the caller has to compare it with the values
// the procedure uses.
std::string TStorage::SyAthCheckAppGroupsyn(const std::string& AppCode) {
  return ExecuteForText(*this, "SY_ATH_CHECK_APP_GROUPSYN", {{"APP_CODE", Text(AppCode)}}, "IN_SUITE_GROUP");
}

std::string TStorage::SyAthCheckGroupsyn(const std::string& GroupCode) {
  return ExecuteForText(*this, "SY_ATH_CHECK_GROUPSYN", {{"GROUP_CODE", Text(GroupCode)}}, "IN_GROUP");
}

std::string TStorage::SyAthCheckRightsyn(const std::string& RightCode) {
  return ExecuteForText(*this, "SY_ATH_CHECK_RIGHTSYN", {{"RIGHT_CODE", Text(RightCode)}}, "HASRIGHT");
}

// The amount is sent as a currency value, so it does not pass through floating point or
// locale-dependent text on this side.
std::string TStorage::SyStrDollarsToEnglish(rtl::Currency Dollaramount) {
  return ExecuteForText(*this, "SY_STR_DOLLARS_TO_ENGLISH",
                        {{"DOLLARAMOUNT", ibx::SqlValue::Currency(Dollaramount)}}, "ENGLISHSTRING");
}

// The returned object belongs to the store's current result scope. A caller that needs the values
// after that scope is cleared or popped must copy them first.
TCemoccOwnersResult* TStorage::CemoccOwners(const std::string& Code, const std::string& Deednbr) {
  return ExecuteForObject<TCemoccOwnersResult>(*this, "CEMOCC_OWNERS",
                                               {{"CODE", Text(Code)}, {"DEEDNBR", Text(Deednbr)}});
}

TCemplotOccupantsResult* TStorage::CemplotOccupants(const std::string& Code, std::int32_t Occidnbr) {
  return ExecuteForObject<TCemplotOccupantsResult>(*this, "CEMPLOT_OCCUPANTS",
                                                   {{"CODE", Text(Code)}, {"OCCIDNBR", Int(Occidnbr)}});
}

TCemplotOwnersAndOccupantsResult* TStorage::CemplotOwnersAndOccupants(const std::string& Code,
                                                                      const std::string& Deednbr,
                                                                      std::int32_t Occidnbr) {
  return ExecuteForObject<TCemplotOwnersAndOccupantsResult>(
      *this, "CEMPLOT_OWNERS_AND_OCCUPANTS",
      {{"CODE", Text(Code)}, {"DEEDNBR", Text(Deednbr)}, {"OCCIDNBR", Int(Occidnbr)}});
}

// Uses EXECUTE PROCEDURE, so the object is made only after the run; QvGraveAliasesExec below takes
// similar inputs but goes through a select.
TCemplotReservednamesResult* TStorage::CemplotReservednames(const std::string& Level1,
                                                            const std::string& Level2,
                                                            const std::string& Level3,
                                                            const std::string& Level4,
                                                            const std::string& Level5) {
  return ExecuteForObject<TCemplotReservednamesResult>(
      *this, "CEMPLOT_RESERVEDNAMES",
      {{"LEVEL1", Text(Level1)}, {"LEVEL2", Text(Level2)}, {"LEVEL3", Text(Level3)},
       {"LEVEL4", Text(Level4)}, {"LEVEL5", Text(Level5)}});
}

// This goes through a select, so the eleven inputs count by position and must stay in this order.
// The text sent has fifteen lines: "select ", one column, the from line, eleven inputs and ")".
// Without a row the result is an empty string.
std::string TStorage::QvContactsTestDuplicate(const std::string& Inserting, const std::string& Updating,
                                              std::int32_t ContactId, const std::string& LastName,
                                              const std::string& FirstName, const std::string& Suffix,
                                              const std::string& Address1, const std::string& Address2,
                                              const std::string& City, const std::string& State,
                                              const std::string& Zipcode) {
  return SelectValue(*this, "QV_CONTACTS_TEST_DUPLICATE", "ISDUPLICATE",
                     {{"INSERTING", Text(Inserting)},
                      {"UPDATING", Text(Updating)},
                      {"CONTACT_ID", Int(ContactId)},
                      {"LAST_NAME", Text(LastName)},
                      {"FIRST_NAME", Text(FirstName)},
                      {"SUFFIX", Text(Suffix)},
                      {"ADDRESS1", Text(Address1)},
                      {"ADDRESS2", Text(Address2)},
                      {"CITY", Text(City)},
                      {"STATE", Text(State)},
                      {"ZIPCODE", Text(Zipcode)}})
      .AsString();
}

// A result of 0 can mean a count of zero or that the procedure gave no row; the two cannot be told
// apart here.
std::int32_t TStorage::QvCountDeeds(const std::string& CemCode, const std::string& Deednbr) {
  return SelectValue(*this, "QV_COUNT_DEEDS", "NROWS", {{"CEM_CODE", Text(CemCode)}, {"DEEDNBR", Text(Deednbr)}})
      .AsInteger();
}

// CODE comes first and the levels start at 2. Without a row the caller still gets an object, with
// nothing filled in.
TQvGraveAliasesExecResult* TStorage::QvGraveAliasesExec(const std::string& Code, const std::string& Level2,
                                                        const std::string& Level3, const std::string& Level4,
                                                        const std::string& Level5) {
  return SelectObject<TQvGraveAliasesExecResult>(
      *this, "QV_GRAVE_ALIASES_EXEC",
      {{"CODE", Text(Code)}, {"LEVEL2", Text(Level2)}, {"LEVEL3", Text(Level3)},
       {"LEVEL4", Text(Level4)}, {"LEVEL5", Text(Level5)}});
}

// WHERESQL must stay ahead of JOINSSQL, since the select passes them by position. Both are bound
// as parameter values and are not part of the select text built here.
TQvRptCensusExecResultSet* TStorage::QvRptCensusExec(const std::string& Wheresql, const std::string& Joinssql) {
  return SelectSet<TQvRptCensusExecResultSet>(*this, "QV_RPT_CENSUS_EXEC",
                                              {{"WHERESQL", Text(Wheresql)}, {"JOINSSQL", Text(Joinssql)}});
}

// A selectable procedure advances as its rows are fetched. Reading every row before the commit
// therefore lets it run to its end within one transaction, even when the caller does not need the
// rows.
TQvUpdateDuplicateContactsResultSet* TStorage::QvUpdateDuplicateContacts(const std::string& Trace) {
  return SelectSet<TQvUpdateDuplicateContactsResultSet>(*this, "QV_UPDATE_DUPLICATE_CONTACTS",
                                                        {{"TRACE", Text(Trace)}});
}

// With no inputs, the text ends with "  from SY_ATH_PRIVILEGE_GRANTS".
TSyAthPrivilegeGrantsResultSet* TStorage::SyAthPrivilegeGrants() {
  return SelectSet<TSyAthPrivilegeGrantsResultSet>(*this, "SY_ATH_PRIVILEGE_GRANTS", {});
}

TSyAthUsersRightsGrantsResultSet* TStorage::SyAthUsersRightsGrants() {
  return SelectSet<TSyAthUsersRightsGrantsResultSet>(*this, "SY_ATH_USERS_RIGHTS_GRANTS", {});
}

}  // namespace cem
