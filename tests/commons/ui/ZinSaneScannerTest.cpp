// Scanning from SANE's virtual test scanner, through a private configuration
// that loads that one backend (quick, and no network probing).
#include "commons/ui/ZinSaneScanner.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

// SANE reads its configuration once per process, so the folder is made once
// and kept until the process ends.
class SaneTestConfig {
 public:
  SaneTestConfig()
      : dir_(std::filesystem::temp_directory_path() /
             ("zin-sane-test-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "dll.conf") << "test\n";
  }
  ~SaneTestConfig() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

const std::filesystem::path& SaneTestConfigDir() {
  static const SaneTestConfig config;
  return config.Dir();
}

class SaneScannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("SANE_CONFIG_DIR")) saved_ = old;
    ::setenv("SANE_CONFIG_DIR", SaneTestConfigDir().c_str(), 1);
  }
  void TearDown() override {
    // The test device keeps its settings while SANE runs: a quick flatbed
    // page puts back those that a test changed.
    auto reset = SmallPage("Gray", "8", "Solid black");
    reset.Resolution = "10";
    Scan(reset);
    if (saved_) {
      ::setenv("SANE_CONFIG_DIR", saved_->c_str(), 1);
    } else {
      ::unsetenv("SANE_CONFIG_DIR");
    }
  }

  // A small, quick page of the first test device.
  static zin::TZinSaneScanRequest SmallPage(const std::string& mode, const std::string& depth,
                                            const std::string& picture) {
    zin::TZinSaneScanRequest request;
    request.DeviceName = "test:0";
    request.Mode = mode;
    request.Resolution = "20";
    request.Source = "Flatbed";
    request.Options = {{"depth", depth},
                       {"test-picture", picture},
                       {"hand-scanner", "no"},
                       {"read-return-value", "Default"}};
    return request;
  }

  static std::vector<QImage> Scan(const zin::TZinSaneScanRequest& request) {
    const std::atomic<bool> cancel = false;
    return zin::SaneScan(request, cancel);
  }

  static std::string ScanError(const zin::TZinSaneScanRequest& request) {
    try {
      Scan(request);
    } catch (const zin::EZinScanError& error) {
      return error.Message();
    }
    return "no error";
  }

  std::optional<std::string> saved_;
};

TEST_F(SaneScannerTest, ListsTheTestDevicesInSanesOrder) {
  const auto devices = zin::SaneListDevices();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].Name, "test:0");
  EXPECT_EQ(devices[1].Name, "test:1");
  EXPECT_EQ(zin::SaneScannerNames().front(),
            devices[0].Vendor + " " + devices[0].Model + " (test:0)");
}

TEST_F(SaneScannerTest, PagesComeBackInTheFormatOfTheirModeAndDepth) {
  struct Case {
    const char* mode;
    const char* depth;
    const char* picture;
    QImage::Format format;
    QRgb first_pixel;
  };
  const Case cases[] = {
      {"Gray", "8", "Solid white", QImage::Format_Grayscale8, qRgb(255, 255, 255)},
      {"Gray", "8", "Solid black", QImage::Format_Grayscale8, qRgb(0, 0, 0)},
      {"Gray", "16", "Solid white", QImage::Format_Grayscale16, qRgb(255, 255, 255)},
      // Line art: a set bit is black, a clear one white.
      {"Gray", "1", "Solid black", QImage::Format_Mono, qRgb(0, 0, 0)},
      {"Gray", "1", "Solid white", QImage::Format_Mono, qRgb(255, 255, 255)},
      {"Color", "8", "Solid white", QImage::Format_RGB888, qRgb(255, 255, 255)},
      {"Color", "16", "Solid white", QImage::Format_RGB888, qRgb(255, 255, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.depth + " " + c.picture);
    const auto pages = Scan(SmallPage(c.mode, c.depth, c.picture));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].format(), c.format);
    EXPECT_GT(pages[0].width(), 50);
    EXPECT_GT(pages[0].height(), 50);
    EXPECT_EQ(pages[0].pixel(0, 0), c.first_pixel);
    EXPECT_EQ(pages[0].pixel(pages[0].width() - 1, pages[0].height() - 1), c.first_pixel);
  }
}

TEST_F(SaneScannerTest, TheResolutionIsSetThroughTheDevicesFixedPointOption) {
  auto request = SmallPage("Gray", "8", "Grid");
  const QImage low = Scan(request).at(0);
  request.Resolution = "40";
  const QImage high = Scan(request).at(0);
  EXPECT_NEAR(high.width(), 2 * low.width(), 2);
  EXPECT_NEAR(high.height(), 2 * low.height(), 2);
}

TEST_F(SaneScannerTest, HandScannersAndThreePassColourAreRead) {
  auto hand = SmallPage("Gray", "8", "Solid white");
  hand.Options.emplace_back("hand-scanner", "yes");
  const auto hand_pages = Scan(hand);
  ASSERT_EQ(hand_pages.size(), 1u);
  EXPECT_GT(hand_pages[0].height(), 0);

  auto passes = SmallPage("Color", "8", "Solid white");
  passes.Options.emplace_back("three-pass", "yes");
  const auto colour = Scan(passes);
  ASSERT_EQ(colour.size(), 1u);
  EXPECT_EQ(colour[0].pixel(3, 3), qRgb(255, 255, 255));
}

TEST_F(SaneScannerTest, TheFeederGivesAsManyPagesAsAskedOrAllItHolds) {
  auto request = SmallPage("Gray", "8", "Solid white");
  request.Resolution = "10";
  request.Source = "Automatic Document Feeder";
  request.MaxPages = 3;
  EXPECT_EQ(Scan(request).size(), 3u);
  // The test feeder holds ten pages.
  request.MaxPages = 0;
  EXPECT_EQ(Scan(request).size(), 10u);
}

TEST_F(SaneScannerTest, FaultsAreReportedInWordsAPersonCanActOn) {
  auto unknown_device = SmallPage("Gray", "8", "Grid");
  unknown_device.DeviceName = "test:9";
  EXPECT_NE(ScanError(unknown_device).find("The scanner \"test:9\" could not be opened"),
            std::string::npos);

  auto unknown_option = SmallPage("Gray", "8", "Grid");
  unknown_option.Options.emplace_back("no-such-option", "1");
  EXPECT_EQ(ScanError(unknown_option), "The scanner \"test:0\" has no setting \"no-such-option\".");

  auto bad_choice = SmallPage("Gray", "8", "Plaid");
  const std::string refused = ScanError(bad_choice);
  EXPECT_NE(refused.find("does not accept \"Plaid\" for its setting \"test-picture\""),
            std::string::npos)
      << refused;
  EXPECT_NE(refused.find("Solid black, Solid white"), std::string::npos) << refused;

  auto not_a_number = SmallPage("Gray", "8", "Grid");
  not_a_number.Resolution = "fine";
  // Named options are skipped when missing, but a bad value is still refused.
  EXPECT_NE(ScanError(not_a_number).find("a number is expected"), std::string::npos);
}

// The test device reads on a thread of its own that a cancel kills at once;
// the page is small enough for that thread to have finished by the time the
// cancel comes, so that it is never killed inside the memory allocator.
TEST_F(SaneScannerTest, ACancelDuringTheReadGivesNoPages) {
  std::atomic<bool> cancel = false;
  int calls = 0;
  const auto pages = zin::SaneScan(SmallPage("Color", "8", "Grid"), cancel, [&](int, int) {
    ++calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel = true;
  });
  EXPECT_TRUE(pages.empty());
  EXPECT_EQ(calls, 1);
  // The device is free again afterwards.
  EXPECT_EQ(Scan(SmallPage("Gray", "8", "Grid")).size(), 1u);
}

TEST_F(SaneScannerTest, TheDialogScanRunsOnAWorkerAndPassesErrorsOn) {
  QWidget parent;
  const auto pages = zin::ScanWithSane(&parent, SmallPage("Color", "8", "Color pattern"));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_FALSE(pages[0].isNull());

  auto missing = SmallPage("Gray", "8", "Grid");
  missing.DeviceName = "test:7";
  EXPECT_THROW(zin::ScanWithSane(&parent, missing), zin::EZinScanError);

  // A stored choice no longer in the list falls back to the first scanner.
  EXPECT_EQ(zin::ScanWithSane(&parent, 5).size(), 1u);
}

}  // namespace
