/*
 * Holds the zoom as a whole percentage and rescales live widgets by the ratio of new to old.
 * FPriorZoom is the percentage the main form is drawn at, FZoomFactor the one wanted. A zoom
 * command opens a ZoomChange, sets FZoomFactor and rescales from FPriorZoom; the guard then makes
 * the two equal. Scaling multiplies whatever size it finds, so a wrong starting percentage would
 * add up over later changes.
 */
#include "commons/ui/ZinFormScaler.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include "commons/ui/ZinLockWindow.h"
#include "commons/ui/ZinOwnControls.h"

namespace zin {

// Every zoom change locks the screen and shows the hourglass; afterwards the
// main form counts as scaled to the current zoom, also after a failure.
class TZinFormScaler::ZoomChange {
 public:
  explicit ZoomChange(TZinFormScaler& scaler) : scaler_(scaler) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~ZoomChange() {
    QApplication::restoreOverrideCursor();
    scaler_.FPriorZoom = scaler_.FZoomFactor;
  }
  ZoomChange(const ZoomChange&) = delete;
  ZoomChange& operator=(const ZoomChange&) = delete;

 private:
  // Declared first, so it is taken before the cursor changes and released last, after the
  // destructor's body.
  ScreenLock lock_;
  TZinFormScaler& scaler_;
};

namespace {

// Multiplies before dividing, as to / from alone would truncate: 25 from 100 to 110 gives 27.
// Fractions are dropped.
int Scaled(int value, int to, int from) { return value * to / from; }

void ScaleFont(QWidget* w, int to, int from) {
  QFont font = w->font();
  // pointSizeF() is -1 for a font set in pixels; that one is scaled by pixel size, kept at 1 or
  // more because Qt rejects zero.
  if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() * to / from);
  else
    font.setPixelSize(std::max(1, Scaled(font.pixelSize(), to, from)));
  w->setFont(font);
}

bool PlacedByLayout(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  // indexOf looks at the layout's own items only, not into nested layouts.
  return parent && parent->layout() && parent->layout()->indexOf(w) >= 0;
}

}  // namespace

void TZinFormScaler::ScaleBy(QWidget* form, int to, int from) {
  if (!form || to == from || from == 0) return;
  ScaleFont(form, to, from);
  for (QWidget* child : form->findChildren<QWidget*>()) {
    if (child->isWindow()) continue;
    // Children inherit the form's font unless they set their own.
    if (child->testAttribute(Qt::WA_SetFont)) ScaleFont(child, to, from);
    if (!PlacedByLayout(child)) {
      const QRect g = child->geometry();
      child->setGeometry(Scaled(g.left(), to, from), Scaled(g.top(), to, from),
                         Scaled(g.width(), to, from), Scaled(g.height(), to, from));
    }
  }
  // The minimum size scales too: a minimum left at the design size would stop
  // a zoom out, and the zoom back in would then grow the form past its size.
  // The size is taken first: a larger minimum grows the form at once.
  const QSize size = form->size();
  const QSize minimum = form->minimumSize();
  if (minimum.width() > 0 || minimum.height() > 0)
    form->setMinimumSize(Scaled(minimum.width(), to, from), Scaled(minimum.height(), to, from));
  form->resize(Scaled(size.width(), to, from), Scaled(size.height(), to, from));
}

QString TZinFormScaler::ZoomCaption() const {
  if (FZoomFactor == 100) return "Zoom";
  return QString("Zoom %1%").arg(FZoomFactor);
}

// Takes from before to, the reverse of ScaleBy. The main form must exist: ScaleBy accepts null,
// but the check box loop does not.
void TZinFormScaler::Rescale(int from, int to) {
  ScaleBy(FMainForm, to, from);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* aware = dynamic_cast<IZinZoomAware*>(w)) aware->ZoomChanged(nullptr);
  for (auto* box : FMainForm->findChildren<TTestZinCheckBoxv3*>()) box->SetZoomFactor(ZoomFactor());
  if (to != from) {
    const QScreen* screen = FMainForm->screen();
    if (!screen) return;
    const QRect monitor = screen->geometry();
    // Centres the form on its own monitor: on one starting at 1920 and 1920 wide, a form 1000 wide
    // moves to 2380.
    FMainForm->move((monitor.width() - FMainForm->width()) / 2 + monitor.left(),
                    (monitor.height() - FMainForm->height()) / 2 + monitor.top());
  }
}

void TZinFormScaler::InitializeMainForm(QWidget* form) {
  if (!form) return;
  ZoomChange change(*this);
  FMainForm = form;
  CheckIfMaximizingForm();
  // A new form has its design size, so the scale starts from 100 and not from FPriorZoom.
  Rescale(100, FZoomFactor);
}

void TZinFormScaler::InitializeSecondaryForm(QWidget* form) {
  if (!form) return;
  FSecondaryForm = form;
  ScaleBy(form, FZoomFactor, 100);
}

QRect TZinFormScaler::Desktop() const {
  if (FDesktop) return FDesktop();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the rectangle is empty, so FitOnDesktop undoes the change.
  return screen ? screen->virtualGeometry() : QRect();
}

// Scales first and measures afterwards, since the real frame size is known only then. From 100 to
// 110, a form 1000 wide becomes 1100; on a desktop 1050 wide it is scaled back and the zoom
// returns to 100.
void TZinFormScaler::FitOnDesktop() {
  if (!FMainForm) return;
  Rescale(FPriorZoom, FZoomFactor);
  const QRect desktop = Desktop();
  const QSize size = FMainForm->frameGeometry().size();
  if (size.height() > desktop.height() || size.width() > desktop.width()) {
    Rescale(FZoomFactor, FPriorZoom);
    FZoomFactor = FPriorZoom;
  }
}

void TZinFormScaler::IncreaseZoom(int percent) {
  ZoomChange change(*this);
  FZoomFactor += percent == 0 ? kStep : percent;
  FitOnDesktop();
}

void TZinFormScaler::DecreaseZoom(int percent) {
  ZoomChange change(*this);
  const int zoom = FZoomFactor - (percent == 0 ? kStep : percent);
  // A step past the minimum is dropped, not clamped: 75 less 10 stays 75.
  if (zoom >= kMinimumZoom) FZoomFactor = zoom;
  FitOnDesktop();
}

void TZinFormScaler::ResetZoom() {
  if (!FMainForm) return;
  ZoomChange change(*this);
  FZoomFactor = 100;
  Rescale(FPriorZoom, 100);
}

void TZinFormScaler::RefreshMainForm() {
  if (!FMainForm) return;
  // Between zoom changes both percentages are equal, so sizes and position stay; zoom-aware forms
  // and check boxes are still updated.
  Rescale(FPriorZoom, FZoomFactor);
}

void TZinFormScaler::CheckIfMaximizingForm() {
  if (FMainForm && FMainForm->logicalDpiX() >= 120) FMainForm->setWindowState(Qt::WindowMaximized);
}

// Truncates, so 110 % still gives 8.
int TZinFormScaler::StyleFontSize() const { return 8 * FZoomFactor / 100; }

TZinFormScaler& FormScaler() {
  static TZinFormScaler scaler;
  return scaler;
}

}  // namespace zin
