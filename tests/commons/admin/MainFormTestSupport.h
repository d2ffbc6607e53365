// A main window as the tests drive it: its log-in dialog answers from a queue
// (and records whether each log-in was for updates), and its connection
// module reads the test's INI files and schema scripts from the test's
// folder. `Window` is the main window base or a window derived from it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "commons/admin/ZINMainFrm.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/utils/IniFiles.h"
#include "support/ScopedMonitoringSwitch.h"

namespace zin {

template <class Window>
class LoginStandIn : public Window {
 public:
  explicit LoginStandIn(std::string folder) : folder_(std::move(folder)) {
    app_ini_ = std::make_unique<TIniFile>(folder_ + "app.ini");
    usr_ini_ = std::make_unique<TIniFile>(folder_ + "usr.ini");
  }
  std::deque<rtl::TStringList> answers;
  std::vector<bool> logins_for_updates;
  // As if Shift, Ctrl and Alt were held: no schema manager.
  bool skip_schema_manager = false;
  using Window::DataModule;

 protected:
  LoginAnswer ShowLoginDialog(bool login_for_updates) override {
    logins_for_updates.push_back(login_for_updates);
    LoginAnswer answer;
    if (!answers.empty()) {
      answer.params.Assign(answers.front());
      answers.pop_front();
    }
    answer.login_as_sysdba = answer.params.Values("USERNAME") == "sysdba";
    return answer;
  }
  bool SkipSchemaManagerKeysHeld() const override { return skip_schema_manager; }
  std::unique_ptr<TZinIbxDataModule> CreateDataModule() override {
    auto module = std::make_unique<TZinIbxDataModule>(app_ini_.get(), usr_ini_.get());
    module->SetProgramFolder(folder_);
    return module;
  }

 private:
  // The connection modules it makes set the switch for the whole process.
  testsupport::ScopedMonitoringSwitch monitoring_;
  std::string folder_;
  std::unique_ptr<TIniFile> app_ini_;
  std::unique_ptr<TIniFile> usr_ini_;
};

using TestMainForm = LoginStandIn<TZINMainForm>;

}  // namespace zin
