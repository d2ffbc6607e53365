/*
 * Supplies the default behaviour of row readers, statement writers and data stores, where
 * operations without a meaningful default raise an abstract-call error. A store brackets its
 * writing with the notification methods: the before event first, then the registered handlers and
 * the single after event, or the failure event when the work was rolled back.
 */
#include "commons/ddl/ZinCustomModelStorage.h"

#include <fmt/format.h>

namespace zin {

namespace {

// The platform's abstract-call error; the context names the operation.
[[noreturn]] void AbstractCall(std::string_view class_name, const char* operation) {
  rtl::EAbstractError error("Abstract Error");
  error.SetContext(fmt::format("{}.{}", class_name, operation));
  throw error;
}

}  // namespace

// ---- Enumerator and mutator bases -----------------------------------------------

TCustomModelEnumerator::~TCustomModelEnumerator() = default;

// The name is a literal because this base has no ClassName of its own, so the error names the base
// and not the descendant.
bool TCustomModelEnumerator::MoveNext() { AbstractCall("TCustomModelEnumerator", "MoveNext"); }

void TCustomModelEnumerator::Reset() { AbstractCall("TCustomModelEnumerator", "Reset"); }

TCustomModel* TCustomModelEnumerator::GetCurrent() const { return nullptr; }

TCustomModelMutator::~TCustomModelMutator() = default;

void TCustomModelMutator::ResolveKeys() {}

void TCustomModelMutator::ApplyUpdates() { AbstractCall("TCustomModelMutator", "ApplyUpdates"); }

// ---- TCustomModelStorage ------------------------------------------------------

RTL_IMPLEMENT_CLASS(TCustomModelStorage, rtl::TPersistent)

TCustomModelStorage::TCustomModelStorage() = default;

TCustomModelStorage::~TCustomModelStorage() = default;

bool TCustomModelStorage::GetActive() const { AbstractCall(ClassName(), "GetActive"); }
void TCustomModelStorage::SetActive(bool) { AbstractCall(ClassName(), "SetActive"); }
void TCustomModelStorage::ApplyUpdates() { AbstractCall(ClassName(), "ApplyUpdates"); }
void TCustomModelStorage::CancelUpdates() { AbstractCall(ClassName(), "CancelUpdates"); }
void TCustomModelStorage::Close() { AbstractCall(ClassName(), "Close"); }
void TCustomModelStorage::Open() { AbstractCall(ClassName(), "Open"); }

std::shared_ptr<IEventBrokerRegistration> TCustomModelStorage::RegisterAfterApplyUpdatesEvent(
    TNotifyEvent handler) {
  // The list exists only once somebody has registered, which is why DoAfterApplyUpdates tests the
  // pointer before calling it.
  if (!FAfterApplyEvents) FAfterApplyEvents = std::make_unique<TEventBrokerList>();
  return FAfterApplyEvents->AddBroker(std::move(handler));
}

void TCustomModelStorage::DoBeforeApplyUpdates() {
  if (FOnBeforeApplyUpdates) FOnBeforeApplyUpdates(this);
}

void TCustomModelStorage::DoAfterApplyUpdates() {
  if (FAfterApplyEvents) FAfterApplyEvents->CallBack(this);
  if (FOnAfterApplyUpdates) FOnAfterApplyUpdates(this);
}

void TCustomModelStorage::DoApplyUpdatesFailed() noexcept {
  if (!FOnApplyUpdatesFailed) return;
  // The method is noexcept, so an exception escaping from the handler would end the program
  // through std::terminate.
  try {
    FOnApplyUpdatesFailed(this);
  } catch (...) {
    // The unit of work's own error is the one the caller must see.
  }
}

}  // namespace zin
