/*
 * Keeps one selection index over a set of recreated radio buttons and lays them out column by
 * column. Changes of items or columns go through `Rebuild`, which makes new buttons, ticks the
 * kept index and calls `Arrange`; size, font and caption changes call `Arrange` alone. `CheckOnly`
 * sets the ticks, so the display follows `FItemIndex`. `FValues` runs parallel to `FItems` and
 * turns the index into a key value, so both lists must be kept in the same order.
 */
#include "commons/ui/ZinRadioGroup.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

namespace zin {

TZinRadioGroup::TZinRadioGroup(QWidget* parent)
    : TZinPanel(parent), FCaptionLabel(new QLabel(this)) {
  FCaptionLabel->move(4, 3);
  FCaptionLabel->setAttribute(Qt::WA_TranslucentBackground);
}

void TZinRadioGroup::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) Arrange();
  TZinPanel::changeEvent(e);
}

void TZinRadioGroup::SetCaption(const QString& caption) {
  // The label takes its name from the group once, at the first caption set after the group has
  // been named.
  if (FCaptionLabel->objectName().isEmpty() && !objectName().isEmpty()) {
    FCaptionLabel->setObjectName(objectName() + "Label");
  }
  FCaptionLabel->setText(caption);
  FCaptionLabel->adjustSize();
  Arrange();
}

void TZinRadioGroup::SetColumns(int value) {
  value = std::clamp(value, 1, 16);
  if (value == FColumns) return;
  FColumns = value;
  Rebuild();
}

void TZinRadioGroup::SetCaptionLinesToSkip(int value) {
  FCaptionLinesToSkip = value;
  Arrange();
}

void TZinRadioGroup::SetItems(const rtl::TStringList& items) {
  FItems = items;
  // A shorter list moves the selection to its last item: index 4 with three new items becomes 2,
  // and an empty list gives -1.
  if (FItemIndex >= FItems.Count()) FItemIndex = FItems.Count() - 1;
  Rebuild();
}

void TZinRadioGroup::Clear() {
  FItems.Clear();
  FValues.Clear();
  FItemIndex = -1;
  Rebuild();
}

int TZinRadioGroup::AddItemvaluePair(const std::string& item, const std::string& key_value) {
  FItems.Add(item);
  const int index = FValues.Add(key_value);
  Rebuild();
  return index;
}

void TZinRadioGroup::CheckOnly(int index) {
  FUpdating = true;
  for (int i = 0; i < FButtons.size(); ++i) FButtons[i]->setChecked(i == index);
  FUpdating = false;
}

void TZinRadioGroup::Rebuild() {
  const int keep = FItemIndex;
  for (auto* button : FButtons) delete button;
  FButtons.clear();
  for (int i = 0; i < FItems.Count(); ++i) {
    auto* button = new TTestZinRadioButtonv3(this);
    // Qt's own exclusivity would not let the last ticked button be cleared, which an index of -1
    // needs.
    button->setAutoExclusive(false);
    button->setText(QString::fromStdString(FItems[i]));
    button->ReadOnlyLook().background = ShapeBrush().color();
    button->SetColor(ShapeBrush().color());
    button->SetReadOnly(!FEnabled);
    connect(button, &QRadioButton::clicked, this, [this, i] { ButtonClicked(i); });
    button->show();
    FButtons.push_back(button);
  }
  FItemIndex = keep;
  CheckOnly(FItemIndex);
  Arrange();
}

void TZinRadioGroup::Arrange() {
  // Also keeps `rows` from being 0 in the divisions below.
  if (FButtons.isEmpty()) return;
  const QFontMetrics metrics(font());
  const int text_height = metrics.height();
  const int count = static_cast<int>(FButtons.size());
  const int columns = Columns();
  // Rounds up and fills downwards: 5 items in 2 columns give 3 rows, with items 0 to 2 in the
  // first column and 3 and 4 in the second.
  const int rows = (count + columns - 1) / columns;
  const int button_width = (width() - 10) / columns;
  const int space = height() - text_height - 5;
  const int row_height = space / rows;
  const int top_margin = (space % rows) / 2 + text_height + 3 + FCaptionLinesToSkip;
  for (int i = 0; i < count; ++i) {
    const int column = i / rows;
    const int row = i % rows;
    int left = column * button_width + 8;
    if (layoutDirection() == Qt::RightToLeft) left = width() - left - button_width;
    auto* button = FButtons[i];
    button->setLayoutDirection(layoutDirection());
    button->setGeometry(left, row * row_height + top_margin, button_width,
                        button->sizeHint().height());
  }
  CheckOnly(FItemIndex);
}

void TZinRadioGroup::resizeEvent(QResizeEvent* e) {
  TZinPanel::resizeEvent(e);
  Arrange();
}

void TZinRadioGroup::SetItemIndex(int value) {
  if (FButtons.isEmpty()) {
    // Without buttons the index is stored as given, so it can be set before the items; `SetItems`
    // later limits it.
    FItemIndex = value;
    return;
  }
  if (value < 0 || value >= FButtons.size()) {
    FItemIndex = -1;
    CheckOnly(-1);
  } else {
    FItemIndex = value;
    CheckOnly(value);
    emit Changed();
    emit Clicked();
  }
  update();
}

void TZinRadioGroup::ButtonClicked(int index) {
  if (FUpdating) return;
  FItemIndex = index;
  // With exclusivity off, a click on the ticked button would untick it; this ticks it again.
  CheckOnly(index);
  emit Changed();
  emit Clicked();
}

std::string TZinRadioGroup::SelectedValue() const {
  if (FItemIndex < 0 || FItemIndex >= FValues.Count()) return {};
  return FValues[FItemIndex];
}

void TZinRadioGroup::SetSelectedValue(const std::string& value) {
  if (value.empty() || value.find_first_not_of(' ') == std::string::npos) return;
  SetItemIndex(FValues.IndexOf(value));
}

void TZinRadioGroup::SetGroupEnabled(bool enabled) {
  FEnabled = enabled;
  for (auto* button : FButtons) button->SetReadOnly(!enabled);
  Arrange();
}

}  // namespace zin
