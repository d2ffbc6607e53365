// Database event alerts (POST_EVENT) delivered to the owner's thread.
//
// `TIBEvents` registers interest in the event names of its `Events` list.
// The server answers on a thread of the client library; that thread only
// records the new counts and wakes any `WaitForEvents`. Alerts reach the
// owner when the owner calls `ProcessEvents` (from its own loop or timer):
// it re-registers for the next round, then calls the `OnEventAlert` handler
// once per event that was posted since the last round, with the number of
// posts. The handler therefore always runs on the owner's thread, never on
// the library's. The first answer after registering only sets the baseline
// counts: `RegisterEvents` waits for it (a few seconds at most), so that
// every post committed after it returns is reported. Events are seen once
// their posting transaction commits.
//
// Everything but the library's own callback runs on the owner's thread; the
// object must not be used from two threads at once. Disconnecting the
// database unregisters it; the destructor unregisters and never throws.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commons/ibx/IBBase.h"
#include "commons/ibx/IBClient.h"
#include "rtl/StringList.h"

namespace ibx {

class TIBDatabase;

class TIBEvents : public IBDatabaseClient {
 public:
  using TEventAlert = std::function<void(const std::string& event_name, int count)>;

  TIBEvents();
  explicit TIBEvents(TIBDatabase* database);
  ~TIBEvents() override;
  TIBEvents(const TIBEvents&) = delete;
  TIBEvents& operator=(const TIBEvents&) = delete;

  TIBDatabase* Database() const { return FDatabase; }
  // Unregisters first when registered.
  void SetDatabase(TIBDatabase* database);
  // The event names, one a line (case-sensitive, as posted). Changes take
  // effect at the next registration.
  rtl::TStringList& Events() { return FEvents; }
  void SetOnEventAlert(TEventAlert handler) { FOnEventAlert = std::move(handler); }

  // Raises EIBClientError without a connected database or without event names.
  void RegisterEvents();
  void UnRegisterEvents() noexcept;
  bool Registered() const { return static_cast<bool>(FHandle); }
  void SetRegistered(bool registered);

  // Delivers the alerts that arrived since the last call; returns how many
  // events were reported to the handler. Nothing happens when not registered.
  int ProcessEvents();
  // Blocks until the server has answered (or the time is up); true when an
  // answer is waiting for `ProcessEvents`.
  bool WaitForEvents(std::chrono::milliseconds timeout);

 private:
  struct Shared;
  class Callback;
  // Gives up this object's reference to the callback; the library may hold
  // another until its last answer is in.
  struct CallbackRelease {
    void operator()(Callback* callback) const noexcept;
  };

  void DatabaseDisconnecting() noexcept override;
  void DatabaseFreed() noexcept override;
  void Queue();

  TIBDatabase* FDatabase = nullptr;
  rtl::TStringList FEvents;
  TEventAlert FOnEventAlert;
  std::shared_ptr<Shared> FShared;
  std::unique_ptr<Callback, CallbackRelease> FCallback;
  client::Handle<Firebird::IEvents> FHandle;
  std::vector<std::string> FNames;
  std::vector<unsigned char> FBuffer;  // the event block with the counts last seen
  bool FBaselinePending = false;
};

}  // namespace ibx
