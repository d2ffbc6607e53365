/*
 * Prepares a form in two stages. FormCreate needs the controls in place: it fixes the minimum
 * size, queues RunStartup and passes the date settings on. RunStartup later triggers the two
 * actions, start-up before UI update, and its flag keeps that to one run. AlignAgainst stands
 * apart and only moves the form.
 */
#include "commons/ui/ZINCustomFrm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "commons/ui/ZINCalendarEdit.h"
#include "commons/utils/ZinINIOptionsService.h"

namespace zin {

TZINCustomForm::TZINCustomForm(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      FStartup(new QAction("FormStartupAction", this)),
      FUpdateUI(new QAction("FormUpdateUIAction", this)) {
  FStartup->setObjectName("FormStartupAction");
  FUpdateUI->setObjectName("FormUpdateUIAction");
}

void TZINCustomForm::FormCreate() {
  setMinimumSize(size());
  QTimer::singleShot(0, this, &TZINCustomForm::RunStartup);
  bool force_four_digits = false;
  bool blank_1899 = false;
  if (auto service = AppINIOptionsService()) {
    auto& ini = service->GetINI();
    force_four_digits = ini.ReadBool("General", "Force4CharacterYear", false);
    blank_1899 = ini.ReadBool("General", "BlankDate12301899", false);
  }
  // Applied even when false, because a date edit starts with the four-digit rule on.
  ApplyFourDigitYearSetting(this, force_four_digits);
  if (blank_1899) ApplyBlankDateSetting(this, true);
}

void TZINCustomForm::RunStartup() {
  if (FStartupDone) return;
  FStartupDone = true;
  FStartup->trigger();
  FUpdateUI->trigger();
}

void TZINCustomForm::AlignAgainst(TAnchors anchors, QWidget* control) {
  if (!control) control = parentWidget();
  if (!control) return;
  int left = x();
  int top = y();
  const QRect c = control->geometry();
  // With c.left() 100, c.width() 80 and a form 50 wide, akLeft gives 50 and akRight 180; with both
  // set, the later line wins.
  if (anchors & TAnchorKind::akLeft) left = c.left() - width();
  if (anchors & TAnchorKind::akRight) left = c.left() + c.width();
  if (anchors & TAnchorKind::akTop) top = c.top();
  if (anchors & TAnchorKind::akBottom) top = c.top() + c.height() - height();
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QSize area = screen ? screen->size() : QSize(1920, 1080);
  if (left + width() > area.width()) left = area.width() - width();
  if (top + height() > area.height()) top = area.height() - height();
  // A form wider than the area has a negative left by now, such as 1920 - 2000 = -80, and starts
  // at 0 instead.
  move(std::max(left, 0), std::max(top, 0));
}

}  // namespace zin
