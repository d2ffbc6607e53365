// The base of the cemetery's bound frames: a grid row whose model refuses
// itself raises one exception that lists the row's errors — the error alone
// when there is one, else "One or more fields are not filled out correctly."
// followed by the errors.
#pragma once

#include "commons/ui/ZINFrme.h"

namespace cem {

class TCEMUIFrame : public zin::TZINUIFrame {
  Q_OBJECT

 public:
  using zin::TZINUIFrame::TZINUIFrame;

  // Raises EZinSimpleOrDetailException with the list.
  void RaiseValidationError(const rtl::TStringList& error_list) override;
};

}  // namespace cem
