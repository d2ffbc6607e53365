// The cemetery data module of the desktop, without windows.
//
// `TCEMDataModule` opens and closes the global store with the log-in
// parameters it is given, hands out temporary negative numbers for new deeds
// and new graves, and, in the store's before-apply step, replaces them by
// real per-cemetery numbers reserved from the database (CEMDEED_NEW_ID,
// CEMOCC_NEW_ID) everywhere they are used, then gives new occupants their
// level within the grave. Every value it rewrites is remembered: when the
// unit of work fails afterwards (its transaction, and with it the reserved
// numbers, is rolled back), the working cache gets its temporary numbers
// back, so that the next save reserves numbers again.
//
// While a database is open it passes the database events named in the
// application INI file (section "CEMDataModule", key "EventList") to the
// table alerter, clears the status cache on "cemstat" and has the map
// update-queue poller poll on "qvqueue".
//
// One per process (`CEMDataModule`): the desktop's application context
// makes it at the first log-in, tests make their own. One thread, the store's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/StringList.h"

namespace zin {
template <class T>
class TableAlerter;
class TCEMObserver;
using TCEMTableAlerter = TableAlerter<TCEMObserver>;
}  // namespace zin

namespace cem {

class TStorage;
class TCEMTableEvents;

// The map update-queue poller, supplied by the maps.
class IQVUpdateQueuePoller {
 public:
  virtual ~IQVUpdateQueuePoller() = default;
  virtual void PollUpdateQueue() = 0;
  // Whether polls hand the queued changes on to the maps (on while a user
  // is logged in).
  virtual void SetProcessESRIUpdates(bool /*value*/) {}
};
using TUpdateQueuePollerFactory = std::function<std::unique_ptr<IQVUpdateQueuePoller>()>;

class TCEMDataModule {
 public:
  // Becomes the process's data module (UseIBEvents true), on the default
  // store as AssignConnectionString finds it.
  TCEMDataModule();
  // As above, on `store`, which must outlive the module.
  explicit TCEMDataModule(TStorage& store);
  ~TCEMDataModule();
  TCEMDataModule(const TCEMDataModule&) = delete;
  TCEMDataModule& operator=(const TCEMDataModule&) = delete;

  // USERNAME, PASSWORD and DATABASENAME (name=value lines, trimmed) become
  // the module's store's connection (the default store for a module made
  // without one); the store is closed first and takes this
  // module's before/after-apply handlers; the event names are loaded.
  void AssignConnectionString(const rtl::TStringList& params);
  // Opens the store, makes the poller and the table alerter, and with
  // UseIBEvents registers the events.
  void ConnectToData();
  // Unregisters the events and releases the poller; the caller closes the store.
  void CloseData();

  // -1, -2, ... until the next unit of work reaches its after-apply step.
  std::int32_t NextOccIDNbr();
  std::string NextDeedNbr();

  TStorage* Store() const { return FStore; }
  bool UseIBEvents() const { return FUseIBEvents; }
  void SetUseIBEvents(bool value) { FUseIBEvents = value; }
  // The alerter of the open connection; nullptr while closed.
  zin::TCEMTableAlerter* TableAlerter() const;
  IQVUpdateQueuePoller* UpdateQueueProcessor() const { return FUpdateQueueProcessor.get(); }
  // The factory of the poller ConnectToData makes; none by default.
  void SetUpdateQueuePollerFactory(TUpdateQueuePollerFactory factory) {
    FPollerFactory = std::move(factory);
  }
  // The event names AssignConnectionString loaded ("-" turned into "_").
  const rtl::TStringList& EventNames() const { return FEventNames; }

  // The store's events. The first runs the three replacement steps (an error
  // restores what they rewrote and propagates); the second runs the server
  // procedure CEMCF_THERE_CAN_BE_ONLY_ONE and restarts the counters.
  void OnBeforeApplyUpdates();
  void OnAfterApplyUpdates();
  // The unit of work failed: the rewritten numbers are put back.
  void OnApplyUpdatesFailed();
  // One database event: the table alerter, then the status cache on
  // "cemstat", the poller on "qvqueue".
  void CEMEventsEventAlert(const std::string& event_name);
  // Passes the database events that arrived since the last call to
  // CEMEventsEventAlert, on the caller's thread (the desktop calls it from
  // its UI loop); returns how many there were, 0 while closed.
  int ProcessEvents();

  // The replacement steps, in their order.
  void AssignNewDeedNbrs();
  void AssignNewOccIDNbrs();
  void AssignNewOccLevels();
  // The highest stored or working level of that occupancy; 0 when none is above 0.
  std::int32_t MaxLevel(const std::string& code, std::int32_t occ_id_nbr);
  // Turns a grave-occupant key that was temporary in the last unit of work
  // into the key it received; unmapped parts stay.
  void MapCemCodeOccIDNbrOccLevel(const std::string& cem_code, std::int32_t& occ_id_nbr,
                                  std::int32_t& occ_level) const;

  // The renumbering lists (name=value lines).
  rtl::TStringList shCemOccNbrsNeeded, shCemOccMaps, shCemCodes, shOccIDNbrs, shOccLevelMaps,
      shCemCodeOccIDNbrMaps, shCemDeedNbrsNeeded, shCemDeedNbrMaps;

 private:
  // Remembers how to put a rewritten value back.
  void Remember(std::function<void()> undo) { FUndo.push_back(std::move(undo)); }
  void Undo() noexcept;
  // The store this module was connected to, else the default one (the
  // replacement steps may run before a connection is assigned).
  TStorage& ModuleStore() const;

  TStorage* FStore = nullptr;
  // Made on a store it was given, which AssignConnectionString keeps.
  bool FGivenStore = false;
  std::int32_t FGeneratedOccIDNbr = 0;
  std::int32_t FGeneratedDeedNbr = 0;
  bool FUseIBEvents = true;
  rtl::TStringList FEventNames;
  std::unique_ptr<TCEMTableEvents> FEvents;
  std::unique_ptr<IQVUpdateQueuePoller> FUpdateQueueProcessor;
  TUpdateQueuePollerFactory FPollerFactory;
  std::vector<std::function<void()>> FUndo;
};

// The process's data module, or nullptr (the console exporter has none).
TCEMDataModule* CEMDataModule();
// NextDeedNbr of the process's data module; raises EAssertionFailed without one.
std::string NextTemporaryDeedNbr();

}  // namespace cem
