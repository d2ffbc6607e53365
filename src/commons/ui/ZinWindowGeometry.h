// Window memory: a top-level window's size and place (and whether it was
// maximised), kept per user in the user's settings file (`UsrIni`, section
// "Window Geometry", one line per window object name). That file, unlike
// the per-user options of the metadata database, is there before anyone
// logs in, so the main window, which opens first, opens where the person
// left it. Nothing is read or written while the file is closed or for a
// window without an object name.
//
// A window saved on a screen that has since gone, or on a larger one, is
// moved and shrunk onto the available area of a screen that is there.
// UI thread only.
#pragma once

#include <QObject>

class QWidget;

namespace zin {

// Writes the window's geometry under its object name.
void SaveWindowGeometry(const QWidget& window);
// Gives the window its saved geometry, fitted to the available screen; false
// when none was saved (the window keeps its own).
bool RestoreWindowGeometry(QWidget& window);

// Remembers the geometry of the window it is made for: restores it as the
// window is first shown and saves it each time the window is hidden (a
// dialog that ends, a window that closes). The window owns the keeper.
class TZinWindowGeometryKeeper : public QObject {
  Q_OBJECT

 public:
  explicit TZinWindowGeometryKeeper(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* FWindow;
  bool FRestored = false;
};

}  // namespace zin
