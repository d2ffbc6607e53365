/*
 * Inserts log entries into the database, each text first cut to the length of its column's domain.
 * WriteEntry finds the store, asks DomainLength for each limit, then runs and commits the insert.
 * The process-wide logger is made on demand and shared by reference count, its pointer guarded by
 * a mutex.
 */
#include "cem/ddl/QVLoggers.h"

#include <mutex>

#include "cem/ddl/CEMDao.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/IBTransactionGuard.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

std::shared_ptr<zin::IZinLogger> g_logger;
std::mutex g_logger_mutex;

// The first `length` characters of a UTF-8 text (never a partial character).
std::string CutToCharacters(const std::string& text, int length) {
  if (length <= 0) return "";
  int characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Bytes of the form 10xxxxxx continue a character and are not counted. With "aéb" (61 C3 A9
    // 62) and length 2, the count reaches 2 at C3, A9 is skipped, and at 62 the first three bytes,
    // "aé", are returned.
    if ((byte & 0xC0) != 0x80) {
      if (characters == length) return text.substr(0, i);
      ++characters;
    }
  }
  return text;
}

}  // namespace

TStorageLogger::TStorageLogger(TStorage* store, const std::string& program_name)
    : zin::TZinCustomLogger(program_name), FStore(store) {}

int TStorageLogger::DomainLength(TStorage& store, const std::string& domain) {
  const int known = zin::GlobalZinDaoDomains().GetDomainSize(zin::DomainTypeName(domain));
  if (known > 0) return known;
  if (const auto found = FLengths.find(domain); found != FLengths.end()) return found->second;
  // Without the desktop's catalogue (the exporter's road) the database says.
  auto transaction = store.GetNewTransaction();
  ibx::TransactionGuard guard(*transaction, ibx::TransactionStart::kAdoptOrStart);
  auto query = store.GetNewQuery(transaction.get());
  query->SetParamCheck(true);
  query->SetSQLText("select coalesce(rdb$character_length, rdb$field_length) from rdb$fields where rdb$field_name = :name");
  query->ParamByName("name").SetAsString(domain);
  query->Open();
  // A domain with no row gives 0, for which CutToCharacters returns an empty text.
  const int length = query->Eof() ? 0 : query->Fields(0).AsInteger();
  query->Close();
  guard.Commit();
  // Stored only after the query succeeded, so each domain found this way is not queried again by
  // this logger, a result of 0 included.
  FLengths[domain] = length;
  return length;
}

void TStorageLogger::WriteEntry(const std::string& entry_type, const std::string& description) {
  try {
    TStorage* store = FStore != nullptr ? FStore : CemStorage();
    // Thrown inside the try, so a missing store ends in the log file like a database error and
    // does not reach the caller.
    if (store == nullptr) throw rtl::Exception("The event log has no data store");
    const std::pair<const char*, std::string> texts[] = {
        {"SY_EVT_PROCESS", GetProcess()},       {"SY_EVT_TYPE", entry_type},
        {"SY_EVT_SOURCE", GetSource()},         {"SY_EVT_CATEGORY", GetCategory()},
        {"SY_EVT_SUBCATEGORY", GetSubCategory()}, {"SY_EVT_DESCRIPTION", description}};
    // Parallel to `texts`: params[i] receives texts[i], so both lists must keep the same order and
    // length.
    const char* params[] = {"process", "type", "source", "category", "subcategory", "description"};

    auto transaction = store->GetNewTransaction();
    auto query = store->GetNewQuery(transaction.get());
    query->SetParamCheck(true);
    query->SetSQLText(
        "insert into SY_EVT_ENTRIES (ENTRY_ID, ENTRY_STAMP, ENTRY_USER, ENTRY_PROCESS, ENTRY_TYPE, "
        "ENTRY_SOURCE, ENTRY_CATEGORY, ENTRY_SUBCATEGORY, ENTRY_DESCRIPTION) values "
        "(gen_id(sy_evt_entry_ids, 1), :stamp, :user, :process, :type, :source, :category, "
        ":subcategory, :description)");
    query->ParamByName("stamp").SetAsDateTime(rtl::Now());
    query->ParamByName("user").SetAsString(store->CurrentUser());
    // DomainLength may run and commit a query on another transaction here; the guard for the
    // insert is taken only after the loop.
    for (std::size_t i = 0; i < std::size(texts); ++i)
      query->ParamByName(params[i]).SetAsString(
          CutToCharacters(texts[i].second, DomainLength(*store, texts[i].first)));
    ibx::TransactionGuard guard(*transaction, ibx::TransactionStart::kAdoptOrStart);
    query->ExecSQL();
    guard.Commit();
  } catch (const std::exception& e) {
    zin::LogException(e);
  }
}

std::shared_ptr<zin::IZinLogger> GlobalLogger() {
  // Held across the test and the creation, so two first callers cannot each make a logger.
  std::lock_guard lock(g_logger_mutex);
  if (!g_logger) g_logger = std::make_shared<TStorageLogger>();
  return g_logger;
}

void ReleaseGlobalLogger() {
  std::lock_guard lock(g_logger_mutex);
  // Drops only this reference: a caller still holding the pointer keeps its logger, and the next
  // GlobalLogger call makes a new one with no remembered lengths.
  g_logger.reset();
}

}  // namespace cem
