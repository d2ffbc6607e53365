// The data store's change hook and its hosted memorial service updater.
//
// `TqvCustomDAOExternalServiceUpdater` installs itself as the store's
// before-apply handler (keeping the handler it found, which it calls first
// and puts back when it goes). At every apply, before any row is written, it
// compares the pristine and working caches of the graves (CEMPLOT) and the
// occupants (CEMOCC) and reports each deleted, changed or new row to virtual
// operations; an exception from them ends the apply with nothing written.
// `IgnoreUpdates` switches the whole hook off between applies.
//
// `TQvOstrellasUpdater` publishes those changes to the memorial service
// through TQvOstrellasUtils: changed graves (with their occupants), new and
// changed occupants, deleted occupants. New graves are not sent. An
// organisation without a customer id is not asked anything.
//
// Hooks on one store are destroyed in the reverse order of their creation.
// The store must outlive the hook. One thread, the store's.
#pragma once

#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ostrellas/OstrellasSoap.h"
#include "commons/ddl/ZinEventBroker.h"

namespace cem {

class TStorage;

class TqvCustomDAOExternalServiceUpdater {
 public:
  explicit TqvCustomDAOExternalServiceUpdater(TStorage& store);
  virtual ~TqvCustomDAOExternalServiceUpdater();
  TqvCustomDAOExternalServiceUpdater(const TqvCustomDAOExternalServiceUpdater&) = delete;
  TqvCustomDAOExternalServiceUpdater& operator=(const TqvCustomDAOExternalServiceUpdater&) = delete;

  bool IgnoreUpdates() const { return FIgnoreUpdates; }
  void SetIgnoreUpdates(bool value) { FIgnoreUpdates = value; }

  // The installed handler: the saved handler, then the four passes.
  void DoBeforeApplyUpdates(rtl::TObject* Sender);

 protected:
  // True: the hook may run.
  virtual bool ConnectToService() { return true; }
  virtual bool OccupantChanged(const TCustomCemocc& OldOccupant, const TCustomCemocc& NewOccupant);
  virtual bool GraveChanged(const TCustomCemplot& OldGrave, const TCustomCemplot& NewGrave);
  virtual void UpdateGrave(TCustomCemplot& NewGrave) = 0;
  virtual void UpdateOccupant(TCustomCemocc& NewOccupant) = 0;
  virtual void DeleteGrave(TCustomCemplot& Grave) = 0;
  virtual void DeleteOccupant(TCustomCemocc& OldOccupant) = 0;

  TStorage& Store() const { return FStore; }

 private:
  TStorage& FStore;
  zin::TNotifyEvent FSaveOnBeforeApplyUpdates;
  bool FIgnoreUpdates = false;
};

class TQvOstrellasUpdater : public TqvCustomDAOExternalServiceUpdater {
 public:
  using TqvCustomDAOExternalServiceUpdater::TqvCustomDAOExternalServiceUpdater;

  // The fields the service receives, compared in the order they are sent.
  static bool GraveDiffers(const TCustomCemplot& OldGrave, const TCustomCemplot& NewGrave);
  static bool OccupantDiffers(const TCustomCemocc& OldOccupant, const TCustomCemocc& NewOccupant);

 protected:
  // False (nothing is sent) when the organisation has no customer id; else a
  // new connection for this apply.
  bool ConnectToService() override;
  bool OccupantChanged(const TCustomCemocc& OldOccupant, const TCustomCemocc& NewOccupant) override {
    return OccupantDiffers(OldOccupant, NewOccupant);
  }
  bool GraveChanged(const TCustomCemplot& OldGrave, const TCustomCemplot& NewGrave) override {
    return GraveDiffers(OldGrave, NewGrave);
  }
  void UpdateGrave(TCustomCemplot& NewGrave) override;
  void UpdateOccupant(TCustomCemocc& NewOccupant) override;
  void DeleteGrave(TCustomCemplot&) override {}
  void DeleteOccupant(TCustomCemocc& OldOccupant) override;

 private:
  WebServiceSoapPtr FWebService;
};

}  // namespace cem
