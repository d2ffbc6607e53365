// The user's map options in section "Esri" of the user options.
#include "cem/rules/qvEsriUserOptionsBusinessRules.h"

#include <gtest/gtest.h>

#include <memory>

#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptionsMemIni.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

// An ini held in memory: loading adds nothing, and UpdateFile only counts, so a test can tell how
// often a save was written through.
class MemUserOptions : public zin::TZINMemIniFile {
 public:
  int flushes = 0;
  void LoadSections() override {}
  void UpdateFile() override { ++flushes; }
};

class MemUserOptionsService : public zin::TZinINIOptionsService {
 public:
  // The service owns the ini, so the reference holds as long as the service does.
  zin::TCustomIniFile& GetINI() override { return *ini; }
  std::unique_ptr<MemUserOptions> ini = zin::TZINMemIniFile::Create<MemUserOptions>();
};

class EsriUserOptionsTest : public ::testing::Test {
 protected:
  // The shared options object outlives a test. It is freed before the service is set, or values
  // read from an earlier ini would be handed out again.
  void SetUp() override {
    FreeEsriUserOptions();
    zin::SetUserINIOptionsService(service_);
  }
  void TearDown() override {
    FreeEsriUserOptions();
    zin::SetUserINIOptionsService(nullptr);
  }
  MemUserOptions& Ini() { return *service_->ini; }

 private:
  std::shared_ptr<MemUserOptionsService> service_ = std::make_shared<MemUserOptionsService>();
};

TEST_F(EsriUserOptionsTest, ReadsEachKeyAndTakesMissingKeysAsFalse) {
  // FloatingMap is not written, so EsriMapFloating has to come back false.
  Ini().WriteString("Esri", "UserUsesEsri", "1");
  Ini().WriteString("Esri", "ZoomToGrave", "1");
  const TEsriUserOptionsBO& options = EsriUserOptions();
  EXPECT_TRUE(options.UseESRI());
  EXPECT_FALSE(options.EsriMapFloating());
  EXPECT_TRUE(options.ZoomToGrave());
}

TEST_F(EsriUserOptionsTest, SavingWithAllOffWritesThreeFalseValues) {
  // Two keys start as "1" and ZoomToGrave is missing, so the save has to overwrite the first two
  // and create the third.
  Ini().WriteString("Esri", "UserUsesEsri", "1");
  Ini().WriteString("Esri", "FloatingMap", "1");
  TEsriUserOptionsBO& options = EsriUserOptions();
  options.SetUseESRI(false);
  options.SetEsriMapFloating(false);
  options.SetZoomToGrave(false);
  options.Save();
  EXPECT_EQ(Ini().ReadString("Esri", "UserUsesEsri", "missing"), "0");
  EXPECT_EQ(Ini().ReadString("Esri", "FloatingMap", "missing"), "0");
  EXPECT_EQ(Ini().ReadString("Esri", "ZoomToGrave", "missing"), "0");
  // Three values, but one flush.
  EXPECT_EQ(Ini().flushes, 1);
}

TEST_F(EsriUserOptionsTest, OneObjectUntilFreedThenReadAgain) {
  TEsriUserOptionsBO* first = &EsriUserOptions();
  EXPECT_FALSE(first->UseESRI());
  // The object keeps the values it read when it was created; this change shows only after
  // FreeEsriUserOptions.
  Ini().WriteString("Esri", "UserUsesEsri", "1");
  EXPECT_EQ(&EsriUserOptions(), first);
  EXPECT_FALSE(EsriUserOptions().UseESRI());
  FreeEsriUserOptions();
  EXPECT_TRUE(EsriUserOptions().UseESRI());
}

TEST_F(EsriUserOptionsTest, WithoutUserOptionsAllIsOffAndSavingFails) {
  zin::SetUserINIOptionsService(nullptr);
  // Built directly, so the shared object stays out of it. Without a service reading falls back to
  // false, while Save throws.
  const TEsriUserOptionsBO options;
  EXPECT_FALSE(options.UseESRI());
  EXPECT_THROW(options.Save(), rtl::Exception);
}

}  // namespace
}  // namespace cem
