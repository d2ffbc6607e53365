/*
 * Shows a header button above a content area and hides or reveals that area. A click and a call
 * from code both end in `SetCollapsed`, which changes the state, the visibility and the size rules
 * before it runs the matching callback. Callbacks therefore see the new state, and can ask
 * `WithinClick` where the change came from.
 */
#include "commons/ui/ZINRollout.h"

#include <QEvent>
#include <algorithm>

#include "commons/ui/ZinControlUtils.h"

namespace zin {

TZINRollout::TZINRollout(QWidget* parent)
    : QWidget(parent),
      FHeader(new QPushButton(this)),
      FContent(new QWidget(this)),
      FContentLayout(new QVBoxLayout(FContent)) {
  setObjectName("Rollout");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FHeader->setObjectName("RolloutHeader");
  FHeader->setFlat(false);
  FHeader->setStyleSheet("text-align: left; padding: 3px 6px; font-weight: bold;");
  FHeader->setFixedHeight(FCollapseHeight);
  FContentLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FHeader);
  layout->addWidget(FContent, 1);
  FContent->hide();
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connect(FHeader, &QPushButton::clicked, this, [this] { HeaderClick(); });
}

void TZINRollout::HeaderClick() {
  FWithinClick = true;
  try {
    // The callbacks run inside this call, so the flag has to be up before it and must come down on
    // a throw as well.
    SetCollapsed(!FCollapsed);
  } catch (...) {
    FWithinClick = false;
    throw;
  }
  FWithinClick = false;
}

void TZINRollout::SetCollapsed(bool value) {
  // Without this return a repeated call would run the callback again with nothing changed.
  if (value == FCollapsed) return;
  FCollapsed = value;
  FContent->setVisible(!value);
  if (value) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Lifts the limit left from the expanded state; the fixed size policy now holds the height.
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (OnCollapse) OnCollapse();
  } else {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    ApplyExpandHeight();
    if (OnExpand) OnExpand();
  }
}

void TZINRollout::SetCaption(const std::string& caption) {
  FCaption = caption;
  ShowCaption();
}

void TZINRollout::SetDisabledCaption(const std::string& caption) {
  FDisabledCaption = caption;
  ShowCaption();
}

void TZINRollout::ShowCaption() {
  const bool disabled = !isEnabled() && !FDisabledCaption.empty();
  FHeader->setText(QString::fromStdString(disabled ? FDisabledCaption : FCaption));
}

void TZINRollout::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The enabled state decides which caption shows, so the header is refreshed when it changes.
  if (event->type() == QEvent::EnabledChange) ShowCaption();
}

void TZINRollout::SetCollapseHeight(int value) {
  FCollapseHeight = value;
  FHeader->setFixedHeight(value);
}

void TZINRollout::SetExpandHeight(int value) {
  FExpandHeight = value;
  // While collapsed the value is only stored; the next expansion applies it.
  if (!FCollapsed) ApplyExpandHeight();
}

void TZINRollout::ApplyExpandHeight() {
  // The limit never cuts into the header: 10 with a collapse height of 22 gives 22.
  setMaximumHeight(FExpandHeight > 0 ? std::max(FExpandHeight, FCollapseHeight) : QWIDGETSIZE_MAX);
}

void TZINRollout::SetContentWidget(QWidget* widget) {
  widget->setParent(FContent);
  FContentLayout->addWidget(widget);
}

}  // namespace zin
