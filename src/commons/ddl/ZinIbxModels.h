// The data store bound to one Firebird database.
//
// `TZinIbxModelsStorage` owns its connection and the connection's default
// transaction, opens and closes the connection, answers what the server says
// the current connection, user, date, time and timestamp are (each read on a
// short private transaction, never on the default one), takes generator
// values, and makes queries, statements and transactions tied to its
// database. It also keeps the result scopes: every result list or object the
// store hands out is owned by the current scope and freed by `ClearResults`,
// `ClearSpecificModel`, `PopModels` or `Close`; callers never free them.
// It knows no table: the cemetery store and the metadata store derive from it
// and add caches and the unit of work.
//
// The caller sets the database name and the connection parameters
// ("user_name", "password") before `Open`; `Close` empties the parameters, so
// they must be set again before the next `Open`. A derived store that
// overrides `Close` must call it from its own destructor: the destructor here
// runs only this class's `Close`. One thread uses a store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ddl/ZinCustomModelStorage.h"
#include "rtl/ClassInfo.h"
#include "rtl/DateTime.h"

namespace ibx {
class TIBDatabase;
class TIBQuery;
class TIBSQL;
class TIBTransaction;
}  // namespace ibx

namespace zin {

// What a keyset search lends its store for its pages (see
// TZinIbxModelsStorage::SetPageReadLoan): its read transaction and its last
// page statement, both owned by the search.
struct PageReadLoan {
  PageReadLoan();
  ~PageReadLoan();
  PageReadLoan(const PageReadLoan&) = delete;
  PageReadLoan& operator=(const PageReadLoan&) = delete;

  ibx::TIBTransaction* transaction = nullptr;
  std::unique_ptr<ibx::TIBQuery> statement;
};

class TZinIbxModelsStorage : public TCustomModelStorage {
  RTL_DECLARE_CLASS(TZinIbxModelsStorage)

  TZinIbxModelsStorage();
  // Switches the default transaction's automatic endings off, closes, then
  // frees the transaction and the connection. Never throws.
  ~TZinIbxModelsStorage() override;

  ibx::TIBDatabase& Database() const { return *FIBDatabase; }
  ibx::TIBTransaction& Transaction() const { return *FIBTransaction; }

  // Whether the connection is connected; SetActive opens or closes.
  bool GetActive() const override;
  void SetActive(bool value) override;
  // Nothing to write at this level.
  void ApplyUpdates() override;
  void CancelUpdates() override;
  // Closes first when connected, then connects and reads the connection id.
  // Raises the access layer's error when connecting fails.
  void Open() override;
  // When connected: frees the results of the current scope, disconnects,
  // empties the connection parameters and forgets the connection id, the
  // user name and the cached date. The database name stays.
  void Close() override;

  // The server's id of this attachment, read once per connection.
  int CurrentConnectionID();
  // The user name the server reports, read once per connection.
  std::string CurrentUser();
  // The server's current date. A read is kept until the local clock has
  // advanced by 0.97 day minus the server's time of day at the read (about
  // 23:16:48 server time); a test date that is not 0 replaces the server.
  rtl::TDateTime CurrentDate();
  void SetTestDate(rtl::TDateTime test_date) { FTestDate = test_date; }
  // The server's current time and timestamp; never cached.
  rtl::TDateTime CurrentTime();
  rtl::TDateTime CurrentTimeStamp();

  // A new query on the connection and on transaction, or on the default
  // transaction when that is nullptr; parameter parsing off, forward only.
  std::unique_ptr<ibx::TIBQuery> GetNewQuery(ibx::TIBTransaction* transaction = nullptr);
  // A new statement likewise; positioned on the first row when executed.
  std::unique_ptr<ibx::TIBSQL> GetNewIBSQL(ibx::TIBTransaction* transaction = nullptr);
  // A new transaction on the connection that rolls back when its last query
  // closes and after 300000 ms idle.
  std::unique_ptr<ibx::TIBTransaction> GetNewTransaction();
  // Replaces the default transaction with a new one (rolling the old one back
  // when active).
  void RecreateTransaction();

  // What the page finders read with. A keyset search lends the store its
  // read-only transaction and the slot of its page statement (borrowed;
  // nullptr takes them back) for the pages it asks for, so that paging
  // neither starts nor ends a server transaction a page and a page read
  // again with the same text is not prepared again. PageReadTransaction
  // answers the lent transaction only while the default transaction is not
  // active, so that the pages of a procedure group or a save in progress
  // still see its uncommitted work; otherwise nullptr (the default one).
  void SetPageReadLoan(PageReadLoan* loan) { FPageReads = loan; }
  PageReadLoan* PageReadLoanInUse() const { return FPageReads; }
  ibx::TIBTransaction* PageReadTransaction() const;
  // A query for a page on PageReadTransaction: the lent page statement when
  // there is one on this connection (prepared while its text stays the
  // same), else a new query as GetNewQuery makes. Give it back with
  // ReturnPageQuery when done.
  std::unique_ptr<ibx::TIBQuery> TakePageQuery();
  // Keeps a closed page query in the lent slot for the next page; without a
  // loan it is freed.
  void ReturnPageQuery(std::unique_ptr<ibx::TIBQuery> query);

  // The generator's value after adding increment, taken on the store's
  // connection and default transaction. The step is outside the transaction:
  // a later rollback does not undo it. Raises the access layer's error for an
  // unknown generator.
  int GenID(std::string_view generator, int increment);

  // Result scopes. Takes ownership of result, puts it in the current scope and
  // returns it borrowed.
  template <class T>
  T* AddResult(std::unique_ptr<T> result) {
    T* borrowed = result.get();
    FTrxCollectionList.push_back(std::move(result));
    return borrowed;
  }
  // Frees result when it is in the current scope and tells whether it was.
  bool ClearSpecificModel(const rtl::TObject* result);
  // Starts a new, empty scope; the current one waits on the stack.
  void PushModels();
  // Frees the current scope with everything in it and makes the last pushed
  // scope current again. An empty stack fails the assertion "Attempt to pop
  // empty model heaps stack" and changes nothing.
  void PopModels();
  // Frees every object of the current scope; the scope stays current.
  void ClearResults();
  int ResultCount() const { return static_cast<int>(FTrxCollectionList.size()); }
  // The result at index of the current scope; raises EListError when out of range.
  rtl::TObject* Results(int index) const;

 private:
  using ResultScope = std::vector<std::unique_ptr<rtl::TObject>>;

  // Runs sql on a private transaction and calls read on its first row.
  template <class Read>
  auto ReadServerValue(std::string_view sql, Read read);
  void CloseConnection();

  std::unique_ptr<ibx::TIBDatabase> FIBDatabase;
  std::unique_ptr<ibx::TIBTransaction> FIBTransaction;
  PageReadLoan* FPageReads = nullptr;
  int FCurrentConnectionID = 0;
  std::string FCurrentUser;
  rtl::TDateTime FCachedDateRead = 0;
  rtl::TDateTime FCachedDateTTL = 0;
  rtl::TDateTime FCachedDate = 0;
  rtl::TDateTime FTestDate = 0;
  ResultScope FTrxCollectionList;
  std::vector<ResultScope> FHeaps;
};

}  // namespace zin
