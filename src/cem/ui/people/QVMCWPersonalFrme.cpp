#include "cem/ui/people/QVMCWPersonalFrme.h"

#include "ui_QVMCWPersonalFrme.h"

#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/ZinControlValues.h"
#include "commons/ui/ZinForms.h"

namespace cem {

TQVMCWPersonalFrame::TQVMCWPersonalFrame(QWidget* parent)
    : TCEMUIFrame(parent), FUi(std::make_unique<Ui::QVMCWPersonalFrame>()) {
  FUi->setupUi(this);
  // The memos are filled in order like the edits; a tab typed into one
  // would be stored with the text.
  for (QPlainTextEdit* memo :
       {FUi->memChildren, FUi->memSiblings, FUi->memRelatives, FUi->memGenealogyNotes}) {
    memo->setTabChangesFocus(true);
  }
}

TQVMCWPersonalFrame::~TQVMCWPersonalFrame() = default;

void TQVMCWPersonalFrame::FocusFirstControl() {
  zin::FocusControlOrExit(FUi->edtMothersMaidenName);
}

void TQVMCWPersonalFrame::SetMaxLengths() {
  const zin::TZinDaoDomains& domains = zin::GlobalZinDaoDomains();
  const int long_descr = domains.GetDomainSize("TQvLongDescrDomain");
  zin::SetMemoMaxLength(FUi->memChildren, long_descr);
  zin::SetMemoMaxLength(FUi->memSiblings, long_descr);
  zin::SetMemoMaxLength(FUi->memRelatives, domains.GetDomainSize("TVx4MemoDomain"));
}

}  // namespace cem
