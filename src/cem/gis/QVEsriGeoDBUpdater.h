// Carries the map update queue into the geodatabases.
//
// `TQVUpdateQueuePoller` reads the plot entries of the update queue that are
// newer than its pointer, at most three a poll, writes each grave's names,
// address, site type, status and levels into the feature of its geo id, marks
// the entry applied, tells a map window which geo ids changed and tells the
// main window whether to poll again at once (end code 1), to retry later (2)
// or to stop (0).
//
// The queue is read on a short transaction that ends before any feature is
// written, and the entries are marked on another one after their features
// were written, so that no database transaction is held while a geodatabase
// is written and no entry is marked applied whose feature was not written.
//
// The data module owns one per open database; the main window switches it on
// after log-in and drives it by its timer. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "cem/rules/CEMDataModule.h"

namespace rtl {
class TStringList;
}

namespace cem {

class TStorage;

// The message numbers the poller's posts stand for.
constexpr int kQueuePollMessage = 1126;
constexpr int kGeoIdChangedMessage = 1224;

class TQVUpdateQueuePoller : public IQVUpdateQueuePoller {
 public:
  // Posts to the main window (message 1126): the end code as wParam.
  using TEndCodePost = std::function<void(int end_code)>;
  // Posts to the notify window (message 1224): the geo id as wParam.
  using TGeoIdPost = std::function<void(std::int32_t geo_id)>;

  // Called with each poller as it is made, before its first poll.
  using TCreatedHook = std::function<void(TQVUpdateQueuePoller& poller)>;

  // Resets the pointer at once, then runs the created hook; polling stays off.
  explicit TQVUpdateQueuePoller(TStorage& store);

  // The data module makes a new poller at every connect, so whoever must
  // hear of the geo ids (the desktop's map view) links each one here rather
  // than once to the poller of the day, whose replacement would lose the
  // link. Returns the hook it replaces; an empty function removes it.
  // Installed by the desktop program's main at start-up.
  static TCreatedHook SetCreatedHook(TCreatedHook hook);

  // Just before the oldest unapplied entry, or at the newest applied one; 0
  // for an empty queue. A failure is traced and keeps the pointer.
  void ResetQueuePointer();
  void PollUpdateQueue() override;
  bool ProcessESRIUpdates() const { return FProcessESRIUpdates; }
  // A change resets the pointer and polls.
  void SetProcessESRIUpdates(bool value) override;
  // The window told of each updated geo id (none with notify false).
  void SetFormNotify(TGeoIdPost post, bool notify);
  void SetMainWindowPost(TEndCodePost post) { FMainWindowPost = std::move(post); }
  // Stops polling and posts end code 0; a second call does nothing. A poll
  // runs to its end without pumping events, so the only poll that can be
  // running here is the one whose callback called this: it ends as soon as
  // this returns, and posts end code 0 too.
  void SuspendUpdates();
  // Polls at once.
  void ResumeUpdates();

  std::int32_t LastSeenQueueID() const { return FLastSeenQueueID; }
  bool Suspended() const { return FSuspended; }

  // The attribute lines of one entry (without the layer's level attributes).
  static void BuildAttributeList(const std::string& occupants, const std::string& owners,
                                 const std::string& l2, const std::string& l3,
                                 const std::string& l4, const std::string& l5,
                                 const std::string& site_type, const std::string& status,
                                 std::int32_t queue_id, rtl::TStringList& list);

 private:
  void PostEndCode(int end_code) const;

  TStorage& FStore;
  std::int32_t FLastSeenQueueID = 0;
  TGeoIdPost FNotify;
  TEndCodePost FMainWindowPost;
  bool FProcessESRIUpdates = false;
  bool FSuspended = false;
  bool FWithinPoller = false;
};

}  // namespace cem
