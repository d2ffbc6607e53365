/*
 * Binds a model store to one Firebird connection, a default transaction and a stack of result
 * scopes. Questions about the server's own state run through one helper on a transaction of its
 * own, so asking them leaves work on the default transaction untouched. Queries and statements use
 * the default transaction unless the caller passes another. Page reads use a lent transaction and
 * its kept statement when they may, and otherwise fall back to the default one. Closing frees the
 * current results before it disconnects, then forgets everything read from that server.
 */
#include "commons/ddl/ZinIbxModels.h"

#include <algorithm>
#include <string>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Exceptions.h"

namespace zin {

namespace {

constexpr int kIdleTimerMs = 300000;
// The cached server date expires this far into the server's day (23:16:48).
constexpr rtl::TDateTime kCachedDateDayEnd = 0.97;

// With rollback as both the automatic stop and the default action, changes on such a transaction
// are kept only by an explicit commit.
void SetRollbackEndings(ibx::TIBTransaction& transaction) {
  transaction.SetAutoStopAction(ibx::TAutoStopAction::saRollback);
  transaction.SetDefaultAction(ibx::TTransactionAction::TARollback);
  transaction.SetIdleTimer(kIdleTimerMs);
}

}  // namespace

RTL_IMPLEMENT_CLASS(TZinIbxModelsStorage, TCustomModelStorage)

TZinIbxModelsStorage::TZinIbxModelsStorage()
    : FIBDatabase(std::make_unique<ibx::TIBDatabase>()),
      FIBTransaction(std::make_unique<ibx::TIBTransaction>()) {
  FIBDatabase->SetTraceFlags(ibx::kAllTraceFlags);
  // Reads and writes on the database's own character set, converted to
  // UTF-8 in the client: the server's transliteration costs several times
  // the read itself. An lc_ctype parameter still chooses another.
  FIBDatabase->SetUseDatabaseCharset(true);
  // With no prompt, the credentials can come only from the connection parameters.
  FIBDatabase->SetLoginPrompt(false);
  FIBDatabase->SetSQLDialect(3);
  // The two objects point at each other: the connection needs its default transaction for new
  // queries, and the transaction needs to know the connection it starts on.
  FIBDatabase->SetDefaultTransaction(FIBTransaction.get());
  FIBTransaction->SetDefaultDatabase(FIBDatabase.get());
  SetRollbackEndings(*FIBTransaction);
}

TZinIbxModelsStorage::~TZinIbxModelsStorage() {
  // The automatic endings go off first, so that a query closing or the timer running out during
  // teardown does not end the transaction by itself.
  FIBTransaction->SetAutoStopAction(ibx::TAutoStopAction::saNone);
  FIBTransaction->SetIdleTimer(0);
  try {
    TZinIbxModelsStorage::Close();
  } catch (const rtl::Exception&) {
    // A destructor must not throw; the connection closes when it is freed below.
  }
  // Results may hold statements on the connection: free them before it.
  FHeaps.clear();
  // Close returns early on a closed connection without freeing results, so the current scope may
  // still hold some here.
  FTrxCollectionList.clear();
  // The transaction refers to the connection, so it is freed first.
  FIBTransaction.reset();
  FIBDatabase.reset();
}

bool TZinIbxModelsStorage::GetActive() const { return FIBDatabase->Connected(); }

void TZinIbxModelsStorage::SetActive(bool value) {
  // Setting true while connected does nothing, whereas a direct call to Open would reconnect.
  if (value == GetActive()) return;
  if (value) {
    Open();
  } else {
    Close();
  }
}

void TZinIbxModelsStorage::ApplyUpdates() {}

void TZinIbxModelsStorage::CancelUpdates() {}

void TZinIbxModelsStorage::Open() {
  if (FIBDatabase->Connected()) Close();
  FIBDatabase->Open();
  // The returned id is dropped; the call is made to fill the cached value while the connection is
  // new.
  CurrentConnectionID();
}

void TZinIbxModelsStorage::Close() {
  if (!FIBDatabase->Connected()) return;
  // Results go while the connection is still up, since they may hold statements on it. Scopes
  // waiting on the stack are not touched.
  ClearResults();
  CloseConnection();
}

void TZinIbxModelsStorage::CloseConnection() {
  FIBDatabase->Close();
  // The credentials must be given again before the next Open.
  FIBDatabase->Params().Clear();
  // Zero and the empty string mean "not read yet", so the next connection asks its server again.
  // The old date itself may stay, because a zero read time keeps it from being used.
  FCurrentConnectionID = 0;
  FCurrentUser.clear();
  FCachedDateRead = 0;
}

// The result type is whatever the reader returns. The reader must copy what it needs out of the
// row, because the query is closed before the value is handed back.
template <class Read>
auto TZinIbxModelsStorage::ReadServerValue(std::string_view sql, Read read) {
  ibx::TIBTransaction transaction(FIBDatabase.get());
  transaction.StartTransaction();
  ibx::TIBQuery query(FIBDatabase.get());
  query.SetTransaction(&transaction);
  query.SetParamCheck(false);
  query.SetSQLText(sql);
  query.Open();
  auto value = read(query);
  query.Close();
  // Only read; on a failure above the transaction's destructor rolls it back,
  // which for a read is the same as this commit.
  if (transaction.InTransaction()) transaction.Commit();
  return value;
}

int TZinIbxModelsStorage::CurrentConnectionID() {
  if (FCurrentConnectionID == 0) {
    FCurrentConnectionID =
        ReadServerValue("select current_connection\n  from rdb$database ",
                        [](ibx::TIBQuery& q) { return q.Fields(0).AsInteger(); });
  }
  return FCurrentConnectionID;
}

std::string TZinIbxModelsStorage::CurrentUser() {
  if (FCurrentUser.empty()) {
    FCurrentUser = ReadServerValue("select user from RDB$DATABASE",
                                   [](ibx::TIBQuery& q) { return q.Fields(0).AsString(); });
  }
  return FCurrentUser;
}

rtl::TDateTime TZinIbxModelsStorage::CurrentDate() {
  if (FTestDate != 0) return FTestDate;
  // Only differences of the local clock count, so it need not agree with the server's. A read at
  // 12:00 server time (0.5) gives a span of 0.97 - 0.5 = 0.47 day, about 11 hours 17 minutes.
  if (FCachedDateRead != 0 && rtl::Now() - FCachedDateRead < FCachedDateTTL) return FCachedDate;

  // Marks the cache as empty before asking, so that a failed read leaves no date to be served.
  FCachedDateRead = 0;
  struct DateAndTime {
    rtl::TDateTime date;
    rtl::TDateTime time;
  };
  // One statement reads both values, so the time belongs to the same day as the date. Two reads
  // around midnight could pair the old date with a time just after it.
  const DateAndTime read =
      ReadServerValue("select current_date, current_time from RDB$DATABASE", [](ibx::TIBQuery& q) {
        return DateAndTime{q.Fields(0).AsDateTime(), q.Fields(1).AsDateTime()};
      });
  FCachedDate = read.date;
  FCachedDateRead = rtl::Now();
  // A read late in the server's day gives a negative span: every call reads again.
  FCachedDateTTL = kCachedDateDayEnd - rtl::TimeOf(read.time);
  return FCachedDate;
}

rtl::TDateTime TZinIbxModelsStorage::CurrentTime() {
  return ReadServerValue("select current_time from RDB$DATABASE",
                         [](ibx::TIBQuery& q) { return q.Fields(0).AsDateTime(); });
}

rtl::TDateTime TZinIbxModelsStorage::CurrentTimeStamp() {
  return ReadServerValue("select current_timestamp from RDB$DATABASE",
                         [](ibx::TIBQuery& q) { return q.Fields(0).AsDateTime(); });
}

std::unique_ptr<ibx::TIBQuery> TZinIbxModelsStorage::GetNewQuery(ibx::TIBTransaction* transaction) {
  ZIN_ASSERT(transaction != nullptr || FIBDatabase->DefaultTransaction() != nullptr,
             "Assertion failure");
  auto query = std::make_unique<ibx::TIBQuery>(FIBDatabase.get());
  query->SetTransaction(transaction != nullptr ? transaction : FIBDatabase->DefaultTransaction());
  query->SetParamCheck(false);
  query->SetUnidirectional(true);
  return query;
}

PageReadLoan::PageReadLoan() = default;
PageReadLoan::~PageReadLoan() = default;

ibx::TIBTransaction* TZinIbxModelsStorage::PageReadTransaction() const {
  // A loan counts only when its transaction belongs to this store's connection; otherwise pages
  // would be read from another database.
  if (FPageReads == nullptr || FPageReads->transaction == nullptr ||
      FPageReads->transaction->DefaultDatabase() != FIBDatabase.get()) {
    return nullptr;
  }
  return FIBTransaction->InTransaction() ? nullptr : FPageReads->transaction;
}

std::unique_ptr<ibx::TIBQuery> TZinIbxModelsStorage::TakePageQuery() {
  ibx::TIBTransaction* transaction = PageReadTransaction();
  if (transaction == nullptr) return GetNewQuery();
  // Taking the statement out of the slot means a second page request made meanwhile finds it empty
  // and gets its own query. A kept statement that fails the test below is freed on return.
  std::unique_ptr<ibx::TIBQuery> kept = std::move(FPageReads->statement);
  if (kept != nullptr && kept->Database() == FIBDatabase.get() &&
      kept->Transaction() == transaction) {
    return kept;
  }
  return GetNewQuery(transaction);
}

void TZinIbxModelsStorage::ReturnPageQuery(std::unique_ptr<ibx::TIBQuery> query) {
  if (query == nullptr || FPageReads == nullptr) return;
  // A page query made while the default transaction was active belongs to that one. It is freed
  // here instead of being kept for the lent transaction.
  if (query->Transaction() != FPageReads->transaction) return;
  FPageReads->statement = std::move(query);
}

std::unique_ptr<ibx::TIBSQL> TZinIbxModelsStorage::GetNewIBSQL(ibx::TIBTransaction* transaction) {
  ZIN_ASSERT(transaction != nullptr || FIBDatabase->DefaultTransaction() != nullptr,
             "Assertion failure");
  auto statement = std::make_unique<ibx::TIBSQL>(FIBDatabase.get());
  statement->SetTransaction(transaction != nullptr ? transaction
                                                   : FIBDatabase->DefaultTransaction());
  statement->SetParamCheck(false);
  statement->SetGoToFirstRecordOnExecute(true);
  return statement;
}

std::unique_ptr<ibx::TIBTransaction> TZinIbxModelsStorage::GetNewTransaction() {
  auto transaction = std::make_unique<ibx::TIBTransaction>(FIBDatabase.get());
  SetRollbackEndings(*transaction);
  return transaction;
}

void TZinIbxModelsStorage::RecreateTransaction() {
  FIBTransaction->SetAutoStopAction(ibx::TAutoStopAction::saNone);
  FIBTransaction->SetIdleTimer(0);
  if (FIBTransaction->InTransaction()) FIBTransaction->Rollback();
  // Unhooks the old transaction before the assignment below frees it, so the connection never
  // points at a freed object. References obtained earlier from Transaction() are dead after this
  // method.
  FIBDatabase->SetDefaultTransaction(nullptr);
  FIBTransaction = GetNewTransaction();
  FIBDatabase->SetDefaultTransaction(FIBTransaction.get());
}

int TZinIbxModelsStorage::GenID(std::string_view generator, int increment) {
  std::unique_ptr<ibx::TIBQuery> query = GetNewQuery(FIBTransaction.get());
  // A generator name is an identifier, which SQL cannot bind as a parameter, so it is written into
  // the text. The table read from holds a single row, so the generator steps once.
  query->SQL().Add("select gen_id(" + std::string(generator) + ", " + std::to_string(increment) +
                   ") ");
  query->SQL().Add("  from rdb$database ");
  query->Open();
  const int value = query->Fields(0).AsInteger();
  query->Close();
  return value;
}

// Only addresses in the current scope are compared; a result in a pushed scope is not found and
// stays.
bool TZinIbxModelsStorage::ClearSpecificModel(const rtl::TObject* result) {
  auto found = std::find_if(FTrxCollectionList.begin(), FTrxCollectionList.end(),
                            [result](const auto& held) { return held.get() == result; });
  if (found == FTrxCollectionList.end()) return false;
  // Take it out of the scope before freeing it, so that nothing it triggers
  // while being freed sees it in the scope.
  std::unique_ptr<rtl::TObject> freed = std::move(*found);
  FTrxCollectionList.erase(found);
  return true;
}

void TZinIbxModelsStorage::PushModels() {
  FHeaps.push_back(std::move(FTrxCollectionList));
  FTrxCollectionList = ResultScope();
}

void TZinIbxModelsStorage::PopModels() {
  ZIN_ASSERT(!FHeaps.empty(), "Attempt to pop empty model heaps stack");
  // The inner scope is emptied before the outer one returns. If A and B were pushed and C was
  // added since, C is freed and A and B are current again.
  ClearResults();
  FTrxCollectionList = std::move(FHeaps.back());
  FHeaps.pop_back();
}

rtl::TObject* TZinIbxModelsStorage::Results(int index) const {
  if (index < 0 || index >= ResultCount()) {
    throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return FTrxCollectionList[index].get();
}

void TZinIbxModelsStorage::ClearResults() {
  // Free from a moved-out scope so that a result freed now cannot reach a
  // half-cleared list.
  ResultScope freed = std::move(FTrxCollectionList);
  FTrxCollectionList = ResultScope();
  freed.clear();
}

}  // namespace zin
