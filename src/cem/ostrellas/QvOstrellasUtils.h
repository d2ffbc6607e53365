// Publishing graves and occupants to the hosted memorial service.
//
// `TQvOstrellasUtils` sends one grave (`SyncGrave`), one occupant
// (`SyncOccupant`, which also asks for the occupant's memorial page number
// and writes the page address back) or the deletion of one occupant
// (`Delete`); `SyncAll` publishes a whole cemetery: the graves without
// occupant, then the occupants, with progress, cancelling, retries on
// transport errors and one error summary at the end.
//
// A record that cannot be sent (no cemetery setup, no grave, no service id
// or no customer id) is passed over with a line in the record's step log and
// no request. A refusal by the service raises `EQvOstrellasException`; a
// transport error `ESOAPHTTPException`. The step log of each record goes to
// the debug trace (category 2) when the process runs with "-OSTREL_DEBUG";
// the customer id is masked there.
//
// Everything runs on the thread that uses the data store; each request
// blocks it. The global store (CemStorage) must be open, with TCEMoc as the
// CEMOCC entry class for occupants to be sent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ostrellas/OstrellasSoap.h"
#include "commons/utils/ZinSysUtils.h"

namespace cem {

class TCEMoc;
class TCEMSetup;
class TStorage;

// A refusal by the service or a failed connection; the message is for the user.
class EQvOstrellasException : public zin::EZinDetailedException {
 public:
  using zin::EZinDetailedException::EZinDetailedException;
  const char* ClassName() const noexcept override { return "EQvOstrellasException"; }
};

// Progress of SyncAll: percentage done, occupant text, grave text.
using TQvOstrellasSyncStatus =
    std::function<void(double PctDone, const std::string& Occupant, const std::string& Grave)>;

// The geodatabase update-queue poller, suspended while a whole cemetery is
// published; the desktop's data module installs its poller (SetUpdateQueuePoller).
class IUpdateQueuePoller {
 public:
  virtual ~IUpdateQueuePoller() = default;
  virtual void SuspendUpdates() = 0;
  virtual void ResumeUpdates() = 0;
};

// Writers of an occupant's memorial page address.
class TUpdateOccupantMemoralPageUrl {
 public:
  virtual ~TUpdateOccupantMemoralPageUrl() = default;
  virtual void Execute(TCEMoc& Occupant, const std::string& URL) = 0;
};

// Sets the row's address; the store writes it with its next apply.
class TUpdateOccupantMemorlaPageUrlDao : public TUpdateOccupantMemoralPageUrl {
 public:
  void Execute(TCEMoc& Occupant, const std::string& URL) override;
};

// Writes the address to the database at once, on its own transaction.
class TUpdateOccupantMemorlaPageUrlQuery : public TUpdateOccupantMemoralPageUrl {
 public:
  void Execute(TCEMoc& Occupant, const std::string& URL) override;
};

class TQvOstrellasUtils {
 public:
  explicit TQvOstrellasUtils(bool CommitOccupantsOnChange);
  ~TQvOstrellasUtils();
  TQvOstrellasUtils(const TQvOstrellasUtils&) = delete;
  TQvOstrellasUtils& operator=(const TQvOstrellasUtils&) = delete;

  // Publishes one cemetery; raises one EZinDetailedException summary when
  // records were refused.
  void SyncAll(const TCEMSetup& Cemetery, bool SendOccupants, bool SendGraves, bool GetMissingMemorialPagesOnly);
  static void SyncGrave(const TCustomCemplot& AGrave, WebServiceSoapPtr AWebService);
  void SyncOccupant(TCustomCemocc* AOccupant, WebServiceSoapPtr AWebService);
  static void Delete(TCustomCemocc* AOccupant, WebServiceSoapPtr AWebService);
  // A new connection; any failure becomes EQvOstrellasException "Unable to
  // connect to Ostrellas service." with the failure's message as detail.
  static WebServiceSoapPtr ConnectToWebService();
  void CancelProcessing() { FCancelProcessing = true; }
  bool Processing() const { return FProcessing; }
  const TQvOstrellasSyncStatus& OnSyncStatus() const { return FOnSyncStatus; }
  void SetOnSyncStatus(TQvOstrellasSyncStatus handler) { FOnSyncStatus = std::move(handler); }
  int SoapErrorCount() const { return FSoapErrorCount; }

  // The process switches "-OSTREL_DEBUG" and "-OSTREL_SEND_ONLY_20".
  static bool TestingDebugMessages();
  static bool TestingOnly20Records();
  // Replaces the process arguments the switches are read from (tests);
  // nullopt goes back to the real ones. Returns the previous replacement.
  static std::optional<std::vector<std::string>> SetArgumentsForTesting(
      std::optional<std::vector<std::string>> arguments);
  // Installs the poller SyncAll suspends (borrowed; nullptr for none) and
  // returns the previous one.
  static IUpdateQueuePoller* SetUpdateQueuePoller(IUpdateQueuePoller* poller);
  // The milliseconds waited before a reconnect (500; tests shorten it).
  static int SetReconnectDelayMs(int delay_ms);

  // The customer id of the options row; empty when unset or when there is
  // no options row.
  static std::string CustomerId();
  // The memorial page address of a page number.
  static std::string MemorialPageURL(int id);
  // The messages of a reply; "PROCESSED" (any case) returns normally.
  static void CheckOccupantSyncResult(const std::string& Reply, const TCEMSetup* Setup, const TCEMoc& Occupant);
  static void CheckGraveSyncResult(const std::string& Reply, const TCEMSetup* Setup, const TCustomCemplot& Grave);

 private:
  void DoSyncStatus(const std::string& Occupant, const std::string& Grave, double PctDone);
  void CountRecordsToSend(const std::string& CemCode, bool SendOccupants, bool SendGraves);
  void SyncGraves(const TCEMSetup& Cemetery, std::vector<std::string>& Errors);
  void SyncOccupants(const TCEMSetup& Cemetery, std::vector<std::string>& Errors);
  // One record of SyncAll: progress, then the send unless cancelled; a
  // refusal goes to Errors, a transport error is retried after a reconnect.
  void SendWithRetries(const std::function<void()>& send, const std::string& occupant_text,
                       const std::string& grave_text, std::vector<std::string>& Errors);
  bool HandleSoapError(const std::exception& E);
  double Percent() const;

  TQvOstrellasSyncStatus FOnSyncStatus;
  int FRecNo = 0;
  int FTotalToProcess = 0;
  int FSoapErrorCount = 0;
  WebServiceSoapPtr FWebService;
  bool FCancelProcessing = false;
  bool FProcessing = false;
  std::unique_ptr<TUpdateOccupantMemoralPageUrl> FUpdateContactURL;
  bool FGetMissingMemorialPagesOnly = false;
};

}  // namespace cem
