// The main window as the mass tools see it in a test: a host in a given mode
// that hands out the test's store and has no active form, alias or backup.
#pragma once

#include <QWidget>
#include <string>

#include "cem/ui/masstools/QVToolWindowHost.h"

namespace cem {

class TestToolHost : public QWidget, public IQVToolWindowHost {
 public:
  TestToolHost(TStorage& store, TMode mode) : store_(store), mode_(mode) {}
  TMode ToolHostMode() const override { return mode_; }
  QWidget* ToolHostActiveForm() const override { return nullptr; }
  std::string ToolHostAliasName() const override { return {}; }
  void ToolHostSaveBeforeOpen() override {}
  void ToolHostReload(bool) override {}
  IQVMassEditBackup* ToolHostBackup() override { return nullptr; }
  TStorage& ToolHostStore() override { return store_; }

 private:
  TStorage& store_;
  TMode mode_;
};

}  // namespace cem
