/*
 * Saves and restores window geometry as base64 text in the user's settings, and pulls a restored
 * window back onto a screen. TZinWindowGeometryKeeper drives this from the window's own events:
 * the first Show restores, and each later Hide saves.
 */
#include "commons/ui/ZinWindowGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "commons/utils/ZinOptions.h"

namespace zin {

namespace {

constexpr const char* kSection = "Window Geometry";

std::string Ident(const QWidget& window) { return window.objectName().toStdString(); }

// The available area of the screen that holds most of `rect`, else the
// primary screen's.
QRect AvailableArea(const QRect& rect) {
  QScreen* best = nullptr;
  qint64 best_area = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->availableGeometry().intersected(rect);
    // An empty intersection has area 0 and never beats best_area, so a rectangle off all screens
    // falls back to the primary one. The qint64 cast keeps the product from being computed in int.
    const qint64 area = qint64(common.width()) * common.height();
    if (area > best_area) {
      best = screen;
      best_area = area;
    }
  }
  if (best == nullptr) best = QGuiApplication::primaryScreen();
  return best ? best->availableGeometry() : QRect();
}

// Shrinks and moves the window's frame into the available area.
void FitToScreen(QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect area = AvailableArea(frame);
  if (area.isEmpty() || area.contains(frame)) return;
  // resize takes the size without the frame while move places the frame, so the frame's margins
  // are taken off for the first and added back for the second.
  const QSize margins = frame.size() - window.geometry().size();
  const QSize size =
      window.size().boundedTo(area.size() - margins).expandedTo(window.minimumSize());
  window.resize(size);
  const QSize outer = size + margins;
  // QRect::right is left + width - 1, hence the + 1. On an area from 0 to 1919, a frame 800 wide
  // may start at 1120 at most. When the minimum size exceeds the area, std::max keeps the upper
  // bound from falling below the lower one, as std::clamp requires, and the window starts at the
  // area's edge.
  const int left = std::clamp(frame.left(), area.left(),
                              std::max(area.left(), area.right() + 1 - outer.width()));
  const int top =
      std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
  window.move(left, top);
}

}  // namespace

void SaveWindowGeometry(const QWidget& window) {
  if (!UsrIniOpen() || Ident(window).empty()) return;
  UsrIni().WriteString(kSection, Ident(window), window.saveGeometry().toBase64().toStdString());
}

bool RestoreWindowGeometry(QWidget& window) {
  if (!UsrIniOpen() || Ident(window).empty()) return false;
  const std::string saved = UsrIni().ReadString(kSection, Ident(window), "");
  if (saved.empty()) return false;
  // A value that is not a geometry (edited by hand) leaves the window as it is.
  if (!window.restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(saved))))
    return false;
  // A maximised or full-screen window already takes its size from the screen, so it is not fitted.
  if (!window.isMaximized() && !window.isFullScreen()) FitToScreen(window);
  return true;
}

TZinWindowGeometryKeeper::TZinWindowGeometryKeeper(QWidget* window)
    : QObject(window), FWindow(window) {
  window->installEventFilter(this);
}

bool TZinWindowGeometryKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FWindow) {
    // FRestored limits the restore to the first show, so a window hidden and shown again keeps its
    // current place. It also keeps a Hide that comes before the first show from overwriting the
    // saved value.
    if (event->type() == QEvent::Show && !FRestored) {
      FRestored = true;
      RestoreWindowGeometry(*FWindow);
    } else if (event->type() == QEvent::Hide && FRestored) {
      SaveWindowGeometry(*FWindow);
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zin
