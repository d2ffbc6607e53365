// The grave workspace frames' own subscriber to the rules they show. The
// binder's subscriber refreshes the bound controls; this one runs what a
// frame adds on top (levels shown per cemetery, "Est." boxes, grid reloads)
// once the controls hold the new values. The publisher serves its latest
// subscriber first, so a frame subscribes this one before its binder's.
//
// The publisher holds its subscribers shared; a frame detaches its
// subscriber when it unbinds or goes, after which deliveries do nothing.
// A frame that wants a fresh subscriber for each binding holds a
// `QVMGWRulesSubscription`. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "commons/ddl/ZinUIPublisher.h"

namespace zin {
class TZINCustomBindableBusinessRules;
}

namespace cem {

class QVMGWRulesSubscriber : public zin::IZINUISubscriber,
                             public std::enable_shared_from_this<QVMGWRulesSubscriber> {
 public:
  // `changes` is null when everything changed.
  using ChangesHandler = std::function<void(const rtl::TStringList* changes)>;
  using MetadataHandler = std::function<void()>;

  QVMGWRulesSubscriber(ChangesHandler on_changes, MetadataHandler on_metadata)
      : on_changes_(std::move(on_changes)), on_metadata_(std::move(on_metadata)) {}

  // Subscribes to `rules` (nullptr: none) after leaving `previous`, which
  // must still live, or be nullptr. Only for a subscriber held shared.
  void Follow(zin::TZINCustomBindableBusinessRules* previous,
              zin::TZINCustomBindableBusinessRules* rules);

  void DoUpdates(const zin::TUpdateUIFlags& changes) override {
    if (on_changes_ && changes.any()) on_changes_(nullptr);
  }
  void DoUpdates(const rtl::TStringList& changes) override {
    if (on_changes_) on_changes_(&changes);
  }
  void DoMetadataUpdates() override {
    if (on_metadata_) on_metadata_();
  }
  // Errors and focus requests are the binder's.
  std::string ReceiveError(const std::string& err_msg, bool&) override { return err_msg; }
  void RequestFocus(const std::string&, bool&) override {}
  void DetachUI() override {
    on_changes_ = nullptr;
    on_metadata_ = nullptr;
  }

 private:
  ChangesHandler on_changes_;
  MetadataHandler on_metadata_;
};

// A frame's subscription that lasts one binding: each rules object the frame
// is bound to gets a fresh subscriber with the same handlers, and the one
// before is left and detached first, so that no delivery reaches the frame
// for rules it no longer shows.
class QVMGWRulesSubscription {
 public:
  QVMGWRulesSubscription(QVMGWRulesSubscriber::ChangesHandler on_changes,
                         QVMGWRulesSubscriber::MetadataHandler on_metadata)
      : on_changes_(std::move(on_changes)), on_metadata_(std::move(on_metadata)) {}
  QVMGWRulesSubscription(const QVMGWRulesSubscription&) = delete;
  QVMGWRulesSubscription& operator=(const QVMGWRulesSubscription&) = delete;
  // Detaches the subscriber without leaving the rules, which may be gone.
  ~QVMGWRulesSubscription();

  // Leaves the rules joined last, which must still live, and detaches their
  // subscriber; nothing when none was joined.
  void Leave();
  // Subscribes a fresh subscriber to `rules`; call Leave() first.
  void Join(zin::TZINCustomBindableBusinessRules& rules);

 private:
  QVMGWRulesSubscriber::ChangesHandler on_changes_;
  QVMGWRulesSubscriber::MetadataHandler on_metadata_;
  std::shared_ptr<QVMGWRulesSubscriber> subscriber_;
  zin::TZINCustomBindableBusinessRules* rules_ = nullptr;
};

}  // namespace cem
