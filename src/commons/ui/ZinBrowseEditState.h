// The edit state of a browse/edit form: the application's mode (viewing,
// editing, adding), whether the record shown is a new one not yet saved, and
// which of the form's actions that state allows.
//
// The mode lives with the main window when the form is hosted by one (the
// context is borrowed and outlives the state), else here. The form owns the
// state and applies what `Actions` decides to its own actions; the state
// holds no Qt object. UI thread only.
#pragma once

#include <optional>
#include <string>

#include "commons/ui/ZINTypes.h"

namespace zin {

class IZINBusinessRollupFormContext;

// Why a form cannot be left while a record is edited or added.
inline constexpr const char* kEditingLeaveMessage =
    "Cannot open a new task when editing a record.  Please save or cancel your changes before "
    "closing the form";
inline constexpr const char* kAddingLeaveMessage =
    "Cannot open a new task when adding a record.  Please save or cancel your changes before "
    "closing the form";

// How the record and page navigation actions follow a state.
enum class BrowseNavigation {
  kOff,
  // Each action follows the list position and the pager.
  kFollowList,
  // A secondary form moves through no records: only first and last page
  // follow the list, the other navigation stays off.
  kFirstAndLastPageOnly,
};

// The actions a state allows.
struct BrowseEditActions {
  bool save = false;
  bool cancel = false;
  bool new_record = false;
  bool edit = false;
  bool delete_record = false;
  BrowseNavigation navigation = BrowseNavigation::kOff;
  // Whether the list may be opened; unset while editing, when the list is
  // left as it is.
  std::optional<bool> rollout;
};

class BrowseEditState {
 public:
  BrowseEditState() = default;
  BrowseEditState(const BrowseEditState&) = delete;
  BrowseEditState& operator=(const BrowseEditState&) = delete;

  // The main window whose mode is read and set from now on, or nullptr to
  // keep the mode here (borrowed).
  void SetMainForm(IZINBusinessRollupFormContext* main_form) { main_form_ = main_form; }
  IZINBusinessRollupFormContext* MainForm() const { return main_form_; }
  TMode Mode() const;
  void SetMode(TMode mode);

  // A new record was inserted into the view service and is not saved yet.
  bool InsertedRecord() const { return inserted_record_; }
  void SetInsertedRecord(bool value) { inserted_record_ = value; }

  // False, with the reason in `msg`, while a record is edited or added.
  bool CanLeave(std::string& msg) const;

  // The actions allowed when editing (`editing`) or viewing. `service_has_row`
  // and `page_count` describe the view service's page: an inserted record is
  // a row of that page too, so it alone leaves nothing to edit, delete or
  // move through. `secondary` is a form shown on top of another task, which
  // can only go back (cancel) or save through the main window.
  BrowseEditActions Actions(bool editing, bool service_has_row, int page_count,
                            bool secondary) const;

  // Treats the record as not inserted for its lifetime and puts the flag
  // back, also when an exception passes.
  class InsertedRecordHidden {
   public:
    explicit InsertedRecordHidden(BrowseEditState& state)
        : state_(state), old_(state.inserted_record_) {
      state_.inserted_record_ = false;
    }
    ~InsertedRecordHidden() { state_.inserted_record_ = old_; }
    InsertedRecordHidden(const InsertedRecordHidden&) = delete;
    InsertedRecordHidden& operator=(const InsertedRecordHidden&) = delete;

   private:
    BrowseEditState& state_;
    bool old_;
  };

 private:
  IZINBusinessRollupFormContext* main_form_ = nullptr;
  TMode own_mode_ = TMode::mViewMode;
  bool inserted_record_ = false;
};

}  // namespace zin
