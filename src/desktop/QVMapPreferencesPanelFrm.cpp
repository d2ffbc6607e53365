#include "desktop/QVMapPreferencesPanelFrm.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "cem/rules/qvEsriUserOptionsBusinessRules.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinSetControlColors.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/Exceptions.h"

namespace zin {

TQVMapPreferencesPanelForm::TQVMapPreferencesPanelForm(QWidget* owner)
    : TZinCategoryDetailPanelForm(owner), chkUseGisMap(new QCheckBox("Use the GIS map", this)) {
  setObjectName("QVMapPreferencesPanelForm");
  chkUseGisMap->setObjectName("chkUseGisMap");
  auto* hint = new QLabel(
      "When checked, View Map in the graves workspace shows the GIS map of cemeteries that "
      "have one; otherwise it shows the scanned maps.",
      this);
  hint->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  // As wide as its text: a click beside the text does not toggle it.
  layout->addWidget(chkUseGisMap, 0, Qt::AlignLeft);
  layout->addWidget(hint);
  layout->addStretch();
  FormCreate();
  ControlColors().SetStandardColors(this);
  // The dialog makes the panel anew after Apply, so reading here shows what
  // is stored.
  chkUseGisMap->setChecked(cem::EsriUserOptions().UseESRI());
}

void TQVMapPreferencesPanelForm::ApplyUpdates() {
  TZinCategoryDetailPanelForm::ApplyUpdates();
  const auto service = UserINIOptionsService();
  if (!service) throw rtl::Exception("Cannot store the map options: no user options are open");
  TCustomIniFile& ini = service->GetINI();
  ini.WriteBool(cem::TEsriUserOptionsBO::kSection, cem::TEsriUserOptionsBO::kUseEsriKey,
                chkUseGisMap->isChecked());
  ini.UpdateFile();
  // The map options are read once and kept: freed, the next map read takes
  // the stored choice, as after a log-in.
  cem::FreeEsriUserOptions();
}

bool TQVMapPreferencesPanelForm::SetFocustoFirstControl() {
  FocusControlOrExit(chkUseGisMap);
  return true;
}

}  // namespace zin
