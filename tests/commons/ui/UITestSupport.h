// Helpers of the desktop framework's tests: in-memory option files installed
// as the user's or the application's options for the scope of a test, and
// the way a test reaches a form's private controls (by objectName).
#pragma once

#include <memory>

#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptionsMemIni.h"

namespace zin::uitest {

// An option file in memory that counts its flushes.
class MemOptions : public TZINMemIniFile {
 public:
  int flushes = 0;
  void LoadSections() override {}
  void UpdateFile() override { ++flushes; }
};

class MemOptionsService : public TZinINIOptionsService {
 public:
  MemOptionsService() : ini(TZINMemIniFile::Create<MemOptions>()) {}
  TCustomIniFile& GetINI() override { return *ini; }
  std::unique_ptr<MemOptions> ini;
};

// Installs in-memory user and application options; removes them afterwards.
class ScopedOptions {
 public:
  ScopedOptions()
      : user(std::make_shared<MemOptionsService>()), app(std::make_shared<MemOptionsService>()) {
    SetUserINIOptionsService(user);
    SetAppINIOptionsService(app);
  }
  ~ScopedOptions() {
    SetUserINIOptionsService(nullptr);
    SetAppINIOptionsService(nullptr);
  }
  ScopedOptions(const ScopedOptions&) = delete;
  ScopedOptions& operator=(const ScopedOptions&) = delete;
  MemOptions& User() { return *user->ini; }
  MemOptions& App() { return *app->ini; }

 private:
  std::shared_ptr<MemOptionsService> user;
  std::shared_ptr<MemOptionsService> app;
};

}  // namespace zin::uitest

#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <stdexcept>
#include <string>

namespace zin::uitest {

// The control named `name` anywhere under `parent`, as a T. A missing control,
// or one of another type, fails the test and throws, so the caller never
// touches a null pointer.
template <class T>
T& Child(QObject& parent, const char* name) {
  if (T* found = parent.findChild<T*>(QString::fromUtf8(name))) return *found;
  const QObject* other = parent.findChild<QObject*>(QString::fromUtf8(name));
  const std::string message =
      std::string("no ") + T::staticMetaObject.className() + " named '" + name + "' under '" +
      parent.objectName().toStdString() + "'" +
      (other ? std::string(" (it is a ") + other->metaObject()->className() + ")" : std::string());
  ADD_FAILURE() << message;
  throw std::logic_error(message);
}

// The action named `name` under `parent` (a form's actions come from its .ui
// and are private), as `Child` finds a control.
inline QAction& Action(QObject& parent, const char* name) { return Child<QAction>(parent, name); }

// Shows the window and makes it the active one, so that focus changes happen
// as they would for a person.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

// The ink a table view draws inside the cell `index` just now: pixels of a
// red mark, and dark pixels (a text or a number).
struct CellInk {
  int red = 0;
  int dark = 0;
};
inline CellInk InkIn(QTableView& view, const QModelIndex& index) {
  const QImage image = view.viewport()->grab().toImage();
  const QRect cell = view.visualRect(index).adjusted(2, 2, -2, -2);
  CellInk ink;
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    for (int x = cell.left(); x <= cell.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.red() > 150 && pixel.green() < 90 && pixel.blue() < 90) ++ink.red;
      if (pixel.red() < 110 && pixel.green() < 110 && pixel.blue() < 110) ++ink.dark;
    }
  }
  return ink;
}

}  // namespace zin::uitest
