// The bases of each table's reader and writer and of the data stores.
//
// `TCustomModelEnumerator` is the base of each table's SELECT reader and
// `TCustomModelMutator` of its statement writer; `TCustomModelStorage` is
// the base of the data stores, with the before/after-apply events and the
// broker of after-apply registrations that it owns. Operations left to the
// descendants raise EAbstractError here. Part of the unit ZinCustomModels;
// used from one thread at a time.
#pragma once

#include <memory>

#include "commons/ddl/ZinEventBroker.h"
#include "rtl/ClassInfo.h"

namespace zin {

class TCustomModel;

// The base of each table's row reader.
class TCustomModelEnumerator {
 public:
  TCustomModelEnumerator() = default;
  TCustomModelEnumerator(const TCustomModelEnumerator&) = delete;
  TCustomModelEnumerator& operator=(const TCustomModelEnumerator&) = delete;
  virtual ~TCustomModelEnumerator();

  // Abstract here (EAbstractError).
  virtual bool MoveNext();
  virtual void Reset();
  // The current row; nullptr in the base.
  virtual TCustomModel* GetCurrent() const;
  TCustomModel* Current() const { return GetCurrent(); }
};

// The base of each table's statement writer.
class TCustomModelMutator {
 public:
  TCustomModelMutator() = default;
  TCustomModelMutator(const TCustomModelMutator&) = delete;
  TCustomModelMutator& operator=(const TCustomModelMutator&) = delete;
  virtual ~TCustomModelMutator();

  // Empty here.
  virtual void ResolveKeys();
  // Abstract here (EAbstractError).
  virtual void ApplyUpdates();
};

// The base of the data stores.
class TCustomModelStorage : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TCustomModelStorage)

  TCustomModelStorage();
  // Frees the broker list, which detaches every registration.
  ~TCustomModelStorage() override;

  // The Active property: read through GetActive, written through SetActive.
  bool Active() const { return GetActive(); }
  const TNotifyEvent& OnBeforeApplyUpdates() const { return FOnBeforeApplyUpdates; }
  void SetOnBeforeApplyUpdates(TNotifyEvent handler) { FOnBeforeApplyUpdates = std::move(handler); }
  const TNotifyEvent& OnAfterApplyUpdates() const { return FOnAfterApplyUpdates; }
  void SetOnAfterApplyUpdates(TNotifyEvent handler) { FOnAfterApplyUpdates = std::move(handler); }
  // Called when a unit of work that ran the before-apply handler rolled back,
  // so that the handler's owner can undo what it changed in the caches.
  const TNotifyEvent& OnApplyUpdatesFailed() const { return FOnApplyUpdatesFailed; }
  void SetOnApplyUpdatesFailed(TNotifyEvent handler) { FOnApplyUpdatesFailed = std::move(handler); }

  // Abstract here (EAbstractError).
  virtual bool GetActive() const;
  virtual void SetActive(bool value);
  virtual void ApplyUpdates();
  virtual void CancelUpdates();
  virtual void Close();
  virtual void Open();

  // Registers a handler called by DoAfterApplyUpdates; the registration lasts
  // while the returned handle is held.
  std::shared_ptr<IEventBrokerRegistration> RegisterAfterApplyUpdatesEvent(TNotifyEvent handler);
  // OnBeforeApplyUpdates(this) when set. Stores call it before writing.
  void DoBeforeApplyUpdates();
  // The registered handlers (last registered first), then
  // OnAfterApplyUpdates(this) when set. Stores call it after writing, before the commit.
  void DoAfterApplyUpdates();
  // OnApplyUpdatesFailed(this) when set; never raises.
  void DoApplyUpdatesFailed() noexcept;

 private:
  TNotifyEvent FOnBeforeApplyUpdates;
  TNotifyEvent FOnAfterApplyUpdates;
  TNotifyEvent FOnApplyUpdatesFailed;
  std::unique_ptr<TEventBrokerList> FAfterApplyEvents;  // made on the first registration
};

}  // namespace zin
