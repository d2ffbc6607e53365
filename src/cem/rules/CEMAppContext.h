// The program's state as one object: the cemetery data store it works on,
// the rights of the person logged in, the options record of that store and
// the services installed around it.
//
// The desktop makes one (`DesktopContext`, with its main window, living as
// long as the window) and hands it, or the member they need, to the
// workspaces and dialogs it opens; tests and tools make their own (the test
// support's `TestAppContext`). Parts below the desktop see only this
// interface. References it returns live as long as the context; `Rights`
// changes at each log-in and log-out and `DataModule` may still be absent, so
// callers ask for them each time instead of keeping them. One thread, the
// store's.
#pragma once

#include <string>

namespace zin {
class TZinIbxAuthDataModule;
}  // namespace zin

namespace cem {

class TCEMDataModule;
class TCEMOption;
class TStorage;

class AppContext {
 public:
  virtual ~AppContext() = default;
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // The cemetery data store; open while someone is logged in.
  virtual TStorage& Store() const = 0;
  // The rights module of the person logged in; nullptr while nobody is or
  // rights are not checked (every right is refused then).
  virtual zin::TZinIbxAuthDataModule* Rights() const = 0;
  // The data module that connects the store and passes its database events
  // on; nullptr where none runs (tools, most tests) or before the first log-in.
  virtual TCEMDataModule* DataModule() const = 0;

  // Whether the person logged in holds `right`; false without a rights module.
  bool Permits(const std::string& right) const;
  // The options record (the one QV_OPTIONS row) of Store(); raises
  // EAssertionFailed when the table is empty or the store is closed.
  TCEMOption& Options() const;

 protected:
  AppContext() = default;
};

}  // namespace cem
