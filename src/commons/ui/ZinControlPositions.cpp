/*
 * Records the geometry of a control tree and later uses the recorded widths to share out a
 * container's width. Execute must run before ResizeControls, which finds each control's record by
 * object name.
 */
#include "commons/ui/ZinControlPositions.h"

#include "commons/ui/ZinControlTree.h"

namespace zin {

void TZinControlPositions::Add(const QWidget* control) {
  const QRect g = control->geometry();
  FPositions.push_back({g.height(), g.top(), g.width(), g.left(), control->objectName().toUpper()});
}

// Records a parent before its children. Running it again appends, and lookups by name still find
// the first record.
void TZinControlPositions::Execute(const QWidget* control_to_check) {
  Add(control_to_check);
  if (!IsWalkedContainer(control_to_check)) return;
  for (const QWidget* child : ChildControls(control_to_check)) Execute(child);
}

// The pointer leads into the vector, so a later Add or Execute can invalidate it.
const TZinControlPosition* TZinControlPositions::At(int index) const {
  if (index < 0 || index >= ControlCount()) return nullptr;
  return &FPositions[static_cast<std::size_t>(index)];
}

const TZinControlPosition* TZinControlPositions::FindPositionByName(const QString& name) const {
  const QString wanted = name.trimmed().toUpper();
  for (const TZinControlPosition& p : FPositions)
    if (p.Name.trimmed() == wanted) return &p;
  return nullptr;
}

const TZinControlPosition& TZinControlPositions::ByName(const QString& name) const {
  if (const TZinControlPosition* p = FindPositionByName(name)) return *p;
  throw EZinControlPositionNotFound("Control Position " + name.toStdString() + " not found");
}

// The container and the control positions stay set.
void TZinSizeProportionalUtil::Clear() {
  FControls.clear();
  FContainerMargin = kContainerMargin;
  FGap = kGap;
}

void TZinSizeProportionalUtil::ResizeControls() {
  ZIN_ASSERT(FControlPositions, "must set ControlPositions property prior to calling ReiszeControls");
  ZIN_ASSERT(FControlPositions->ControlCount() > 0,
             "must call ControlPositions.Execute() prior to calling ResizeControls");
  ZIN_ASSERT(FContainer, "must set Container property prior to calling ReiszeControls");
  const int width = FContainer->width();
  ZIN_ASSERT(width > 0, ("Invalid Container Width: " + std::to_string(width)).c_str());
  long long total = 0;
  for (const QPointer<QWidget>& control : FControls) {
    // Looking up every name here means a missing one raises before any control is resized.
    ZIN_ASSERT(control, "Assertion failure");
    total += FControlPositions->ByName(control->objectName()).Width;
  }
  // Covers an empty list too, and keeps the division below from dividing by zero.
  if (total <= 0) return;
  const QWidget* previous = nullptr;
  for (const QPointer<QWidget>& control : FControls) {
    const int design = FControlPositions->ByName(control->objectName()).Width;
    // Container 220, margin 20 and recorded widths 100 and 300 give 200 * 100 / 400 = 50 and 150.
    // Fractions are dropped, and the gaps are not deducted, so they use up the margin.
    control->resize(static_cast<int>((width - FContainerMargin) * static_cast<long long>(design) / total),
                    control->height());
    // The first control keeps its place and anchors the row.
    if (previous) control->move(previous->x() + previous->width() + FGap, control->y());
    previous = control;
  }
}

}  // namespace zin
