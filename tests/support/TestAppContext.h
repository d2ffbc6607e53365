// An application context for tests and tools: the store a test opened, the
// rights module it logged in with (none by default) and the data module it
// made (none by default), all borrowed. Header only, so that only the test
// programs that use it link the rules layer.
#pragma once

#include "cem/rules/CEMAppContext.h"

namespace testsupport {

class TestAppContext final : public cem::AppContext {
 public:
  // Borrows `store` and, when given, `rights` and `data_module`; each must
  // outlive the context.
  explicit TestAppContext(cem::TStorage& store, zin::TZinIbxAuthDataModule* rights = nullptr,
                          cem::TCEMDataModule* data_module = nullptr)
      : store_(store), rights_(rights), data_module_(data_module) {}

  cem::TStorage& Store() const override { return store_; }
  zin::TZinIbxAuthDataModule* Rights() const override { return rights_; }
  cem::TCEMDataModule* DataModule() const override { return data_module_; }

  void SetRights(zin::TZinIbxAuthDataModule* rights) { rights_ = rights; }
  void SetDataModule(cem::TCEMDataModule* data_module) { data_module_ = data_module; }

 private:
  cem::TStorage& store_;
  zin::TZinIbxAuthDataModule* rights_;
  cem::TCEMDataModule* data_module_;
};

}  // namespace testsupport
