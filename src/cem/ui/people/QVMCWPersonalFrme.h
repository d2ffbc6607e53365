// The genealogy details of a contact: mother's maiden name, the four
// grandparents, father's name, spouse, children, siblings, relatives,
// genealogy comments and a former or maiden name.
//
// The frame binds nothing and handles no event of its own: the form that
// embeds it reads and writes its controls (found by their names), and the
// frame supplies the controls, their layout, the first focus and the
// maximum lengths of its memos.
//
// Controls come from QVMCWPersonalFrme.ui. UI thread only.
#pragma once

#include <memory>

#include "cem/ui/base/CEMUIFrame.h"

namespace Ui {
class QVMCWPersonalFrame;
}  // namespace Ui

namespace cem {

class TQVMCWPersonalFrame : public TCEMUIFrame {
  Q_OBJECT

 public:
  explicit TQVMCWPersonalFrame(QWidget* parent = nullptr);
  ~TQVMCWPersonalFrame() override;

  // The mother's maiden name, or the next control that can take the focus.
  void FocusFirstControl();
  // Children and siblings take the size of "TQvLongDescrDomain", relatives
  // that of "TVx4MemoDomain"; a domain the database lacks sets no limit.
  void SetMaxLengths();
  // Layouts place the controls; nothing is left to size by hand.
  void ResizeTheForm() {}

 private:
  std::unique_ptr<Ui::QVMCWPersonalFrame> FUi;
};

}  // namespace cem
