// The wizard base with a picture at its side: the pages, Back, Next, Finish
// and Cancel of the wizard without a picture, the caption following the
// active page, and the picture (`WizardImage`) at the left of the pages. A
// descendant may give its own picture; the default is a gradient in the
// desktop's colours. UI thread only.
#pragma once

#include <QPixmap>

#include "commons/ui/ZinWizardFrm.h"

class QLabel;

namespace zin {

class TZinWizardForm : public TZinNoGraphicWizardForm {
  Q_OBJECT

 public:
  explicit TZinWizardForm(QWidget* parent = nullptr);
  void SetWizardImage(const QPixmap& picture);

  QLabel* WizardImage;
};

// The default side picture of the wizards: navy at the top to sky blue.
QPixmap DefaultWizardPicture(int width, int height);

}  // namespace zin
