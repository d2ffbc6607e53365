/*
 * Mode reads and writes go to the main window if one is set, otherwise to the local field, and the
 * leave check follows that mode. The action table instead relies on the `editing` argument its
 * caller passes.
 */
#include "commons/ui/ZinBrowseEditState.h"

#include "commons/ui/ZINBusinessRollupInterface.h"

namespace zin {

TMode BrowseEditState::Mode() const {
  return main_form_ != nullptr ? main_form_->GetMode() : own_mode_;
}

void BrowseEditState::SetMode(TMode mode) {
  if (main_form_ != nullptr) {
    main_form_->SetMode(mode);
  } else {
    own_mode_ = mode;
  }
}

bool BrowseEditState::CanLeave(std::string& msg) const {
  switch (Mode()) {
    case TMode::mEditMode:
      msg = kEditingLeaveMessage;
      return false;
    case TMode::mAddMode:
      msg = kAddingLeaveMessage;
      return false;
    case TMode::mViewMode:
      break;
  }
  return true;
}

BrowseEditActions BrowseEditState::Actions(bool editing, bool service_has_row, int page_count,
                                           bool secondary) const {
  // An inserted record on a page of 1 counts as no row, so edit and delete stay off; with a page
  // of 2 there is another row and they are allowed.
  const bool has_row = service_has_row && !(inserted_record_ && page_count == 1);
  BrowseEditActions actions;
  actions.save = editing;
  actions.cancel = editing || secondary;
  actions.new_record = !editing && !secondary;
  actions.edit = has_row && !editing;
  actions.delete_record = has_row && !editing && !secondary;
  if (has_row && !editing) {
    actions.navigation =
        secondary ? BrowseNavigation::kFirstAndLastPageOnly : BrowseNavigation::kFollowList;
  }
  if (!editing) actions.rollout = has_row && !secondary;
  return actions;
}

}  // namespace zin
