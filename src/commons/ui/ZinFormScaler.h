// The desktop's zoom: the main window's Zoom In, Zoom Out and Reset commands
// scale the main form and everything on it in steps of 10 %, secondary forms
// open at the current zoom, and the own check boxes draw their box to scale.
// One global scaler (`FormScaler()`) keeps the zoom for the whole run; it is
// not stored between runs.
//
// Scaling a form multiplies its font, its size and minimum size, and the
// geometry of every control that no layout places; layouts follow the larger
// font by themselves.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

namespace zin {

// A form that wants to hear of every rescale of the main form.
class IZinZoomAware {
 public:
  virtual ~IZinZoomAware() = default;
  // Called with nullptr after the main form was rescaled.
  virtual void ZoomChanged(QObject* sender) = 0;
};

class TZinFormScaler {
 public:
  static constexpr int kStep = 10;
  static constexpr int kMinimumZoom = 70;

  // 1.0 at 100 %.
  double ZoomFactor() const { return FZoomFactor / 100.0; }
  int ZoomPercent() const { return FZoomFactor; }
  // "Zoom" at 100 %, else "Zoom 120%".
  QString ZoomCaption() const;
  // True when the forms are at their design scale.
  bool AreFormsScaled() const { return FZoomFactor == 100; }

  // Called once by the main form when it is created; nothing for nullptr.
  void InitializeMainForm(QWidget* form);
  // Called by every secondary form when it is created: scales it to the zoom.
  void InitializeSecondaryForm(QWidget* form);
  QWidget* MainForm() const { return FMainForm; }

  // Zoom In: no upper limit of its own, but a zoom at which the main form no
  // longer fits on the desktop is undone. 0 means one step.
  void IncreaseZoom(int percent = kStep);
  // Zoom Out: a zoom below 70 % is ignored.
  void DecreaseZoom(int percent = kStep);
  void ResetZoom();
  // Rescales the main form again after its controls were rebuilt.
  void RefreshMainForm();
  // Maximises the main form on a display of 120 dots per inch or more.
  void CheckIfMaximizingForm();
  // The point size of a grid style's font at the zoom (8 at 100 %, 9 at 120 %).
  int StyleFontSize() const;

  // The rectangle of all monitors; tests put a small one in.
  void SetDesktopRect(std::function<QRect()> desktop) { FDesktop = std::move(desktop); }
  // Scales `form`, its font and the controls no layout places by to/from.
  static void ScaleBy(QWidget* form, int to, int from);

 private:
  class ZoomChange;
  void Rescale(int from, int to);
  void FitOnDesktop();
  QRect Desktop() const;

  int FPriorZoom = 100;
  int FZoomFactor = 100;
  QPointer<QWidget> FMainForm;
  QPointer<QWidget> FSecondaryForm;
  std::function<QRect()> FDesktop;
};

// The desktop's one scaler.
TZinFormScaler& FormScaler();

}  // namespace zin
