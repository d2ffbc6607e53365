// Design positions of a control tree, and the spreading of a row of controls
// across their container in proportion to their design widths, for forms that
// lay out rows of controls themselves.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "rtl/Exceptions.h"

namespace zin {

using rtl::Exception;
RTL_DECLARE_EXCEPTION(EZinControlPositionNotFound, Exception);

struct TZinControlPosition {
  int Height = 0;
  int Top = 0;
  int Width = 0;
  int Left = 0;
  QString Name;  // upper case
};

class TZinControlPositions {
 public:
  int ControlCount() const { return static_cast<int>(FPositions.size()); }
  // Records the control's position (a second call records it again).
  void Add(const QWidget* control);
  // Records the control and every control below it.
  void Execute(const QWidget* control_to_check);
  // nullptr outside 0 .. ControlCount() - 1.
  const TZinControlPosition* At(int index) const;
  // The first record of the name (letter case and blanks around ignored).
  const TZinControlPosition* FindPositionByName(const QString& name) const;
  // Raises EZinControlPositionNotFound "Control Position <name> not found".
  const TZinControlPosition& ByName(const QString& name) const;

 private:
  std::vector<TZinControlPosition> FPositions;
};

class TZinSizeProportionalUtil {
 public:
  static constexpr int kContainerMargin = 20;
  static constexpr int kGap = 4;

  void Add(QWidget* control) { FControls.push_back(control); }
  // Empties the list and puts the margin and the gap back.
  void Clear();
  // Widths in proportion to the recorded widths, left to right with the gap.
  void ResizeControls();

  QWidget* Container() const { return FContainer; }
  void SetContainer(QWidget* value) { FContainer = value; }
  const TZinControlPositions* ControlPositions() const { return FControlPositions; }
  void SetControlPositions(const TZinControlPositions* value) { FControlPositions = value; }
  int ContainerMargin() const { return FContainerMargin; }
  void SetContainerMargin(int value) { FContainerMargin = value; }
  int Gap() const { return FGap; }
  void SetGap(int value) { FGap = value; }

 private:
  std::vector<QPointer<QWidget>> FControls;
  QPointer<QWidget> FContainer;
  const TZinControlPositions* FControlPositions = nullptr;
  int FContainerMargin = kContainerMargin;
  int FGap = kGap;
};

}  // namespace zin
