// The lookup list of the application's users: every user code of
// SY_ATH_USERS but the server administrator's that belongs to at least one
// group, in code order; item and key both the user code. A drop-down edit
// and the check-list filter frame. It carries the note categories' event
// name but never registers for table events, so it is not reloaded by them;
// it reads the store it was last given (the forms that show it give theirs).
#pragma once

#include "cem/ui/lookup/CodeTableComboConfigure.h"

namespace cem {

class TQVComboConfigureUserNames : public CodeTableComboConfigure {
 public:
  TQVComboConfigureUserNames();

  using zin::TZinComboConfigure::Configure;
  using zin::TZinComboConfigure::Reload;
  void Configure(QComboBox* box);
  // The keys are the user codes.
  void Configure(zin::TZinListBoxFilterFrame* frame);
  void Reload(QComboBox* box) { Configure(box); }

  // The query that reads the users.
  static std::string UserQueryText();

 protected:
  // Read on a transaction of its own, committed when done.
  void FillLists(rtl::TStringList* items, rtl::TStringList* keys, bool use_cache) override;
};

// The global instance.
TQVComboConfigureUserNames& ComboUserNames();

}  // namespace cem
