/*
 * Puts a side picture into the base wizard by lifting its page control out of the box layout and
 * setting it back in a row beside a label. The code leans on the base constructor having built the
 * pages, the four buttons and a box layout, since it renames and moves them. A descendant's
 * picture goes through the same label.
 */
#include "commons/ui/ZinPictureWizardFrm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>

namespace zin {

namespace {
constexpr int kPictureWidth = 164;
}

QPixmap DefaultWizardPicture(int width, int height) {
  QPixmap picture(width, height);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, 0, height);
  gradient.setColorAt(0, QColor(0, 0, 128));
  gradient.setColorAt(1, QColor(135, 206, 235));
  painter.fillRect(picture.rect(), gradient);
  return picture;
}

TZinWizardForm::TZinWizardForm(QWidget* parent) : TZinNoGraphicWizardForm(parent) {
  setObjectName("TZinWizardForm");
  pgcWizard->setObjectName("PageControl");
  btnBack->setObjectName("BackButton");
  btnNext->setObjectName("NextButton");
  btnFinish->setObjectName("FinishButton");
  btnCancel->setObjectName("CancelButton");
  WizardImage = new QLabel(this);
  WizardImage->setObjectName("WizardImage");
  WizardImage->setFixedWidth(kPictureWidth);
  WizardImage->setScaledContents(true);
  WizardImage->setPixmap(DefaultWizardPicture(kPictureWidth, 280));
  // The picture stands at the left of the pages, above the button row.
  auto* layout = static_cast<QBoxLayout*>(this->layout());
  layout->removeWidget(pgcWizard);
  auto* row = new QHBoxLayout;
  row->addWidget(WizardImage);
  row->addWidget(pgcWizard, 1);
  // Index 0 puts the row above what the base layout still holds, and stretch 1 lets it take the
  // spare height.
  layout->insertLayout(0, row, 1);
  resize(542, 333);
}

void TZinWizardForm::SetWizardImage(const QPixmap& picture) { WizardImage->setPixmap(picture); }

}  // namespace zin
