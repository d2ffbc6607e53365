/*
 * Sets up six navigation buttons with standard icons, lets a host reach each by enum value and
 * switches them together. No click is handled here.
 */
#include "cem/ui/base/ZinNavigationFrme.h"

#include <QStyle>
#include <QToolButton>

#include "ui_ZinNavigationFrme.h"

namespace cem {

TZinNavigationFrame::TZinNavigationFrame(QWidget* owner)
    : QFrame(owner), FUi(std::make_unique<Ui::ZinNavigationFrame>()) {
  FUi->setupUi(this);
  // The button pointers are set by setupUi, so this table must come after it.
  const std::pair<QToolButton*, QStyle::StandardPixmap> glyphs[] = {
      {FUi->sbFirst, QStyle::SP_MediaSkipBackward},   {FUi->sbPageUp, QStyle::SP_MediaSeekBackward},
      {FUi->sbPrior, QStyle::SP_ArrowLeft},           {FUi->sbNext, QStyle::SP_ArrowRight},
      {FUi->sbPageDown, QStyle::SP_MediaSeekForward}, {FUi->sbLast, QStyle::SP_MediaSkipForward}};
  for (const auto& [button, glyph] : glyphs) button->setIcon(style()->standardIcon(glyph));
}

// Defined here because unique_ptr needs the complete Ui class to delete it.
TZinNavigationFrame::~TZinNavigationFrame() = default;

QToolButton* TZinNavigationFrame::Button(TNavButton button) const {
  switch (button) {
    case TNavButton::sbFirst:
      return FUi->sbFirst;
    case TNavButton::sbPrior:
      return FUi->sbPrior;
    case TNavButton::sbNext:
      return FUi->sbNext;
    case TNavButton::sbLast:
      return FUi->sbLast;
    case TNavButton::sbPageUp:
      return FUi->sbPageUp;
    case TNavButton::sbPageDown:
      return FUi->sbPageDown;
  }
  // Reached only with a value cast from outside the enumeration; a caller that casts must expect
  // null.
  return nullptr;
}

void TZinNavigationFrame::SetEnableButtons(bool value) {
  FEnableButtons = value;
  for (QToolButton* button :
       {FUi->sbFirst, FUi->sbPrior, FUi->sbNext, FUi->sbLast, FUi->sbPageUp, FUi->sbPageDown}) {
    button->setEnabled(value);
  }
}

}  // namespace cem
