#include "cem/gis/QVEsriGeoDBUpdater.h"

#include <exception>
#include <utility>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/gis/CEMQvEsriShapeFileBusinessRules.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/QVMappingInterfaces.h"
#include "cem/rules/qvEsriUserOptionsBusinessRules.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace cem {
namespace {

constexpr int kBatchSize = 3;

// One queue row as read, kept after its transaction ended.
struct TQueueEntry {
  std::int32_t queue_id = 0;
  std::int32_t map_id = 0;
  std::int32_t geo_id = 0;
  std::int32_t applied = 0;
  std::int32_t map_layer_id = 0;
  std::string occupants, owners;
  std::string levels[5];
  std::string site_type, status;
};

std::string TextOrBlank(ibx::TIBField& field) { return field.IsNull() ? "" : field.AsString(); }
std::string CodeOrZero(ibx::TIBField& field) {
  return field.IsNull() ? "0" : std::to_string(field.AsInteger());
}
std::int32_t IntOrZero(ibx::TIBField& field) { return field.IsNull() ? 0 : field.AsInteger(); }

// Reads the entries above `pointer` on a transaction of its own that has
// ended when this returns.
std::vector<TQueueEntry> ReadBatch(TStorage& store, std::int32_t pointer) {
  std::vector<TQueueEntry> entries;
  auto transaction = store.GetNewTransaction();
  transaction->StartTransaction();
  auto query = store.GetNewQuery(transaction.get());
  query->SQL().Add("select first " + std::to_string(kBatchSize) +
                   " * from qv_update_queues_plots where queueid > " + zin::SqlInt(pointer));
  query->SQL().Add(" order by queueid");
  query->Open();
  zin::DebugTrace("query open");
  for (; !query->Eof(); query->Next()) {
    TQueueEntry entry;
    entry.queue_id = query->FieldByName("queueid").AsInteger();
    entry.map_id = IntOrZero(query->FieldByName("qv_map_id"));
    entry.geo_id = IntOrZero(query->FieldByName("Geoid"));
    entry.applied = IntOrZero(query->FieldByName("applied"));
    entry.map_layer_id = IntOrZero(query->FieldByName("QV_MAP_LAYER_ID"));
    entry.occupants = TextOrBlank(query->FieldByName("Occnames_Dn"));
    entry.owners = TextOrBlank(query->FieldByName("Ownernames_Dn"));
    entry.levels[0] = TextOrBlank(query->FieldByName("Level1"));
    entry.levels[1] = TextOrBlank(query->FieldByName("XLevel2"));
    entry.levels[2] = TextOrBlank(query->FieldByName("XLevel3"));
    entry.levels[3] = TextOrBlank(query->FieldByName("XLevel4"));
    entry.levels[4] = TextOrBlank(query->FieldByName("XLevel5"));
    entry.site_type = CodeOrZero(query->FieldByName("SITETYPECODE"));
    entry.status = CodeOrZero(query->FieldByName("STATUSCODE"));
    entries.push_back(std::move(entry));
  }
  // A read only: its end cannot lose anything.
  if (transaction->InTransaction()) transaction->Rollback();
  query.reset();
  return entries;
}

// Marks the entries applied on a transaction of its own. A failed mark is
// traced and leaves that entry unapplied; a failed commit is traced.
void MarkApplied(TStorage& store, const std::vector<std::int32_t>& queue_ids) {
  if (queue_ids.empty()) return;
  auto transaction = store.GetNewTransaction();
  transaction->SetAutoStopAction(ibx::TAutoStopAction::saNone);
  transaction->StartTransaction();
  {
    auto query = store.GetNewQuery(transaction.get());
    for (const std::int32_t queue_id : queue_ids) {
      query->Close();
      query->SetSQLText("update qv_update_queues_plots set applied=1 where applied=0 and queueid=" +
                        zin::SqlInt(queue_id));
      zin::DebugTrace("exec update");
      try {
        query->ExecSQL();
      } catch (const std::exception& e) {
        zin::DebugTrace("exec failure");
        zin::DebugTraceException(e);
      }
      zin::DebugTrace("exec update done");
    }
  }
  zin::DebugTrace("Poll queue committing");
  try {
    transaction->Commit();
    zin::DebugTrace("Queue updates committed");
  } catch (const std::exception& e) {
    zin::DebugTraceException(e);
    try {
      if (transaction->InTransaction()) transaction->Rollback();
    } catch (const std::exception& rollback_error) {
      zin::DebugTraceException(rollback_error);
    }
    zin::DebugTrace("Queue updates rollback");
  }
}

TQVUpdateQueuePoller::TCreatedHook& CreatedHook() {
  static TQVUpdateQueuePoller::TCreatedHook hook;
  return hook;
}

}  // namespace

TQVUpdateQueuePoller::TQVUpdateQueuePoller(TStorage& store) : FStore(store) {
  ResetQueuePointer();
  if (CreatedHook()) CreatedHook()(*this);
}

TQVUpdateQueuePoller::TCreatedHook TQVUpdateQueuePoller::SetCreatedHook(TCreatedHook hook) {
  return std::exchange(CreatedHook(), std::move(hook));
}

void TQVUpdateQueuePoller::ResetQueuePointer() {
  try {
    // The plot entries of the queue table itself, not its view: the view
    // joins every entry to its grave's current values, and a minimum or
    // maximum over it read the grave table once per entry (seconds at every
    // log-in, log-out and connect on a large queue). The view holds one row
    // per plot entry, so the answer is the same. Each part is asked only
    // when the one before it found nothing, and each reads a few index
    // entries where it can: the oldest unapplied entry walks the (APPLIED,
    // QUEUEID) index from its start; the newest applied one is looked for
    // first among the last thousand ids the generator gave (and any above
    // them), where a drained queue keeps it, and only then among all.
    auto query = FStore.GetNewQuery();
    query->SetSQLText(
        "select coalesce("
        "(select first 1 queueid - 1 from qv_update_queues "
        "where applied = 0 and queuetype = 1 order by applied, queueid), "
        "(select max(queueid) from qv_update_queues where applied = 1 and queuetype = 1 "
        "and queueid > gen_id(qv_update_queues_ids, 0) - 1000), "
        "(select max(queueid) from qv_update_queues where applied = 1 and queuetype = 1)) "
        "from rdb$database");
    query->Open();
    if (!query->Eof()) {
      ibx::TIBField& field = query->Fields(0);
      FLastSeenQueueID = field.IsNull() ? 0 : field.AsInteger();
    }
    query->Close();
  } catch (const std::exception& e) {
    zin::DebugTraceException(e);
  }
}

void TQVUpdateQueuePoller::SetProcessESRIUpdates(bool value) {
  if (value == FProcessESRIUpdates) return;
  FProcessESRIUpdates = value;
  ResetQueuePointer();
  PollUpdateQueue();
}

void TQVUpdateQueuePoller::SetFormNotify(TGeoIdPost post, bool notify) {
  FNotify = notify ? std::move(post) : TGeoIdPost();
}

void TQVUpdateQueuePoller::PostEndCode(int end_code) const {
  if (FMainWindowPost) FMainWindowPost(end_code);
}

void TQVUpdateQueuePoller::SuspendUpdates() {
  if (FSuspended) return;
  FSuspended = true;
  PostEndCode(0);
}

void TQVUpdateQueuePoller::ResumeUpdates() {
  FSuspended = false;
  PollUpdateQueue();
}

void TQVUpdateQueuePoller::BuildAttributeList(const std::string& occupants,
                                              const std::string& owners, const std::string& l2,
                                              const std::string& l3, const std::string& l4,
                                              const std::string& l5, const std::string& site_type,
                                              const std::string& status, std::int32_t queue_id,
                                              rtl::TStringList& list) {
  list.SetValues("QVOCCUPANT", occupants);
  list.SetValues("QVOWNERS", owners);
  list.SetValues("QVADDRESS", TCEMGraveUtils::GetUnPackedLocationOptional("", l2, l3, l4, l5));
  list.SetValues("QVGRAVETYPE", site_type);
  list.SetValues("QVSTATUS", status);
  list.SetValues(kQVSyncIdAttribute, std::to_string(queue_id));
}

void TQVUpdateQueuePoller::PollUpdateQueue() {
  if (FWithinPoller || FSuspended) return;
  FWithinPoller = true;
  struct TClearWithin {
    bool& flag;
    ~TClearWithin() { flag = false; }
  } clear_within{FWithinPoller};

  if (!FProcessESRIUpdates || !EsriUserOptions().UseESRI() || MapFunctionalityDisabled()) return;

  std::int32_t last_seen = FLastSeenQueueID;
  std::vector<std::int32_t> announce;
  std::vector<std::int32_t> to_mark;
  int failures = 0;
  zin::DebugTrace("Poll queue started");
  const std::vector<TQueueEntry> entries = ReadBatch(FStore, FLastSeenQueueID);

  for (const TQueueEntry& entry : entries) {
    if (failures > 0) break;
    bool mark = entry.map_id <= 0;
    if (entry.map_id > 0 && entry.applied == 0) {
      zin::DebugTrace("update for geoid " + std::to_string(entry.geo_id));
      rtl::TStringList list;
      BuildAttributeList(entry.occupants, entry.owners, entry.levels[1], entry.levels[2],
                         entry.levels[3], entry.levels[4], entry.site_type, entry.status,
                         entry.queue_id, list);
      TQVMap* map = MapSourceCache().MapById(entry.map_id);
      if (map == nullptr) {
        // The map row was deleted after the entry was queued. Raising here
        // would stop every later poll at the same entry and block the whole
        // queue, so the entry is passed unmarked, as one whose layer row is
        // unknown, and the next entries are applied.
        const std::string warning = "Update queue entry " + std::to_string(entry.queue_id) +
                                    " skipped: map " + std::to_string(entry.map_id) + " not found";
        zin::LogMessage(warning);
        zin::DebugTrace(warning);
        last_seen = entry.queue_id;
        continue;
      }
      try {
        map->OpenLayers();
      } catch (const EQVMapOpenError&) {
        // As for the graves workspace: maps stay idle until the configuration
        // is corrected or the database is opened again, so that every queued
        // change does not raise the same error once more.
        SetMapFunctionalityDisabled(true);
        throw;
      }
      if (MapSourceLayer* layer = map->LayerById(entry.map_layer_id); layer != nullptr) {
        const std::vector<std::string> names = layer->LevelAttributeNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
          const std::string name = rtl::Trim(names[i]);
          if (name.empty()) continue;
          list.SetValues(rtl::UpperCase(name),
                         rtl::UpperCase(TCEMGraveUtils::UnPackCemLevel(entry.levels[i])));
        }
        try {
          layer->UpdateAttributes(entry.geo_id, list);
          mark = true;
        } catch (const std::exception& e) {
          ++failures;
          zin::DebugTrace(std::string("Failed gdb update: ") + e.what());
        }
      }
    }
    if (mark) to_mark.push_back(entry.queue_id);
    if (failures == 0) {
      if (FNotify && entry.map_id > 0) announce.push_back(entry.geo_id);
      last_seen = entry.queue_id;
    }
  }

  MarkApplied(FStore, to_mark);
  if (FNotify) {
    for (const std::int32_t geo_id : announce) FNotify(geo_id);
  }
  if (last_seen > FLastSeenQueueID) FLastSeenQueueID = last_seen;

  if (FSuspended) {
    zin::DebugTrace("$$ request end of polling");
    PostEndCode(0);
  } else if (failures > 0) {
    zin::DebugTrace("$$ request retry poll");
    PostEndCode(2);
  } else if (static_cast<int>(entries.size()) < kBatchSize) {
    zin::DebugTrace("$$ request end of polling");
    PostEndCode(0);
  } else {
    zin::DebugTrace("$$ request retrigger");
    PostEndCode(1);
  }
}

}  // namespace cem
