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

#include <QTest>
#include <QWidget>

namespace zin::uitest {

// Shows the window and makes it the active one, so that focus changes happen
// as they would for a person.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

}  // namespace zin::uitest
