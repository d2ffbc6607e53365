/*
 * Colours controls by three separate recursive walks over ChildControls. One greys panels on
 * screens of 8 bits or less, one compares the texts of two control trees and marks the
 * differences, and one colours labels by whether their field is required or an alert. The last
 * turns a label's object name into a property name and asks the rules for a choice, so renaming a
 * label changes its colour. Text colours are set through each control's palette.
 */
#include "commons/ui/ZinSetControlColors.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "commons/ui/ZinControlTree.h"
#include "commons/ui/ZinEnabler.h"
#include "commons/ui/ZinOwnControls.h"

namespace zin {

namespace {

// Sets both roles because labels draw with WindowText while edits draw with Text.
void SetTextColor(QWidget* w, const QColor& color) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  w->setPalette(palette);
}

QColor WindowTextColor() { return QGuiApplication::palette().color(QPalette::WindowText); }

}  // namespace

int ScreenDepth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the answer is 32, which keeps the grey fallback for 8 bits or less from
  // applying.
  return screen ? screen->depth() : 32;
}

TZinSetControlColors::TZinSetControlColors(int depth)
    : FBitsPerPxl(depth),
      FGradientPrimaryTaskColor(depth <= 8 ? QColor(192, 192, 192) : QColor(226, 228, 252)),
      FListBoxColor(TEnabler::ButtonFaceColor()),
      FStandardFormColor(TEnabler::ButtonFaceColor()),
      FListBoxDisabledTextColor(QGuiApplication::palette().color(QPalette::Disabled,
                                                                 QPalette::WindowText)) {}

bool TZinSetControlColors::Ignored(const QWidget* control) const {
  return ListedControl(FIgnoreList, control);
}

QColor TZinSetControlColors::GridRowColor(int index) const {
  return index % 2 == 0 ? FGridRowColorOne : FGridRowColorTwo;
}

QColor TZinSetControlColors::ConditionalDiffColor(bool is_diff, bool edit_mode) const {
  if (is_diff) return FDiffColor;
  return edit_mode ? TEnabler::WindowColor() : TEnabler::ButtonFaceColor();
}

QColor TZinSetControlColors::ConditionalTextDiffColor(bool is_diff) const {
  // QColor() is an invalid colour, not black, so a caller can tell that no difference colour
  // applies.
  return is_diff ? FTextDiffColor : QColor();
}

void TZinSetControlColors::SetStandardColors(QWidget* w, int depth) const {
  ApplyGreyFallback(w, depth, true);
}

void TZinSetControlColors::SetScreenColor(QWidget* w, int depth) const {
  ApplyGreyFallback(w, depth, false);
}

void TZinSetControlColors::ApplyGreyFallback(QWidget* w, int depth, bool use_ignore_list) const {
  // An ignored control ends the descent, so its children are left alone too; SetScreenColor passes
  // false and reaches them.
  if (!w || (use_ignore_list && Ignored(w))) return;
  if (auto* panel = qobject_cast<TZinPanel*>(w); panel && depth <= 8)
    panel->SetShapeBrush(QBrush(QColor(192, 192, 192)));
  if (IsWalkedContainer(w))
    for (QWidget* child : ChildControls(w)) ApplyGreyFallback(child, depth, use_ignore_list);
}

bool TZinSetControlColors::CompareHiliteControls(QWidget* w, QWidget* target) const {
  bool differs = false;
  const int text = w->metaObject()->indexOfProperty("text");
  if (text >= 0 && !w->objectName().isEmpty()) {
    QWidget* other = target->findChild<QWidget*>(w->objectName());
    if (other && other->metaObject()->indexOfProperty("text") >= 0) {
      differs = w->property("text").toString() != other->property("text").toString();
      // Equal texts are set back to the normal colour, which clears the mark of an earlier
      // comparison.
      SetTextColor(other, differs ? FTextDiffColor : WindowTextColor());
    }
  }
  // The |= evaluates its right side even when a difference is already known, so the remaining
  // children are still compared and coloured.
  for (QWidget* child : ChildControls(w)) differs |= CompareHiliteControls(child, target);
  return differs;
}

TZinSetControlColors& ControlColors() {
  static TZinSetControlColors colors;
  return colors;
}

// Drops the leading lower-case letters and upper-cases the rest: "lblUDA3STR" gives "UDA3STR",
// which the table below turns into "UDA3". A name without a capital, digit or other such character
// gives an empty string.
std::string TQVRequiredAlertControlColors::PropertyName(const QString& control_name) {
  int start = 0;
  while (start < control_name.size() && control_name[start].isLower()) ++start;
  std::string name = control_name.mid(start).toUpper().toStdString();
  // User-defined fields: captions and edits name the field with extra
  // letters ("EDTDEEDUDA1STR" is DEEDUDA1); only fields 1 to 8 exist.
  struct Rename {
    const char* prefix;
    const char* suffix;
    const char* becomes;
  };
  const Rename renames[] = {{"UDA", "STR", "UDA"},         {"UDN", "STR", "UDN"},
                            {"UDD", "STR", "UDD"},         {"EDTDEEDUDA", "STR", "DEEDUDA"},
                            {"EDTDEEDUDN", "STR", "DEEDUDN"}, {"DEEDUDD", "STR", "DEEDUDD"},
                            {"EDTUDA", "STR", "UDA"},      {"EDTUDN", "STR", "UDN"},
                            {"EDTUDD", "", "UDD"}};
  for (int n = 1; n <= 8; ++n)
    for (const Rename& r : renames)
      if (name == r.prefix + std::to_string(n) + r.suffix) name = r.becomes + std::to_string(n);
  return name;
}

QColor TQVRequiredAlertControlColors::ColorFor(const QString& control_name, bool edit_mode) const {
  // A positive override wins over the rules' current task. Outside edit mode, with the store
  // closed or with an index other than 1 to 3, the rules are not asked for a choice and the label
  // gets the normal text colour.
  const int object_id = FViewIndexOverride > 0 ? FViewIndexOverride : FRules.TaskIndex();
  if (!FRules.StoreOpen() || object_id < 1 || object_id > 3 || !edit_mode) return WindowTextColor();
  switch (FRules.ChoiceFor(object_id, PropertyName(control_name))) {
    case IZinRequiredAlertRules::Choice::Required:
      return FRules.RequiredColor();
    case IZinRequiredAlertRules::Choice::Alert:
      return FRules.AlertColor();
    case IZinRequiredAlertRules::Choice::None:
      break;
  }
  return WindowTextColor();
}

void TQVRequiredAlertControlColors::SetTheColors(QWidget* w, bool edit_mode) const {
  // An ignored container shields the labels inside it as well, because the walk stops here.
  if (!w || ListedControl(FIgnoreList, w)) return;
  if (IsWalkedContainer(w)) {
    for (QWidget* child : ChildControls(w)) SetTheColors(child, edit_mode);
  } else if (qobject_cast<QLabel*>(w)) {
    SetTextColor(w, ColorFor(w->objectName(), edit_mode));
  }
}

}  // namespace zin
