// Helpers of the desktop framework's tests: in-memory option files installed
// as the user's or the application's options for the scope of a test.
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

#include <QObject>
#include <QTest>
#include <QWidget>
#include <stdexcept>
#include <string>

namespace zin::uitest {

// The control named `name` among the children of `parent` (at any depth).
// Throws, which fails the test with the name in the message, when there is
// none or when it is not a T: a renamed control in a form file must not make
// a test pass by looking at nothing.
template <class T>
T& Child(QObject& parent, const char* name) {
  QObject* found = parent.findChild<QObject*>(QString::fromUtf8(name));
  const std::string where = "'" + parent.objectName().toStdString() + "'";
  if (!found) throw std::logic_error(where + " has no control named '" + name + "'");
  T* typed = dynamic_cast<T*>(found);
  if (!typed)
    throw std::logic_error("control '" + std::string(name) + "' of " + where + " is a " +
                           found->metaObject()->className() + ", not the type the test expects");
  return *typed;
}

// Shows the window and makes it the active one, so that focus changes happen
// as they would for a person.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

}  // namespace zin::uitest
