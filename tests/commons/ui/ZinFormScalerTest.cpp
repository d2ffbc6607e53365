/*
 * Checks the zoom arithmetic of TZinFormScaler on its own, and then its effect on real forms. The
 * MainFormZoom fixture registers a main form with the scaler, and each zoom step then resizes that
 * form, its font and its controls, provided the result fits on the desktop. Forms registered later
 * as secondary take over the zoom in force at that moment.
 */
#include "commons/ui/ZinFormScaler.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "commons/ui/ZinOwnControls.h"

namespace zin {
namespace {

TEST(ZinFormScaler, ZoomOutStopsAtSeventyPercentAndCaptionsShowThePercentage) {
  TZinFormScaler scaler;
  EXPECT_EQ(scaler.ZoomCaption(), "Zoom");
  std::vector<int> zooms;
  for (int i = 0; i < 4; ++i) {
    scaler.DecreaseZoom();
    zooms.push_back(scaler.ZoomPercent());
  }
  // The fourth step would reach 60 and is held at 70.
  EXPECT_EQ(zooms, (std::vector<int>{90, 80, 70, 70}));
  scaler.IncreaseZoom(0);  // 0 means one step
  EXPECT_EQ(scaler.ZoomPercent(), 80);
  scaler.IncreaseZoom(40);
  EXPECT_EQ(scaler.ZoomCaption(), "Zoom 120%");
  EXPECT_DOUBLE_EQ(scaler.ZoomFactor(), 1.2);
  EXPECT_FALSE(scaler.AreFormsScaled());
}

TEST(ZinFormScaler, StyleFontFollowsTheZoom) {
  // The sizes fit a base of 8 with the fraction cut off: 8.8 gives 8, 9.6 gives 9 and 7.2 gives 7.
  const std::pair<int, int> cases[] = {{100, 8}, {110, 8}, {120, 9}, {90, 7}};
  for (const auto& [zoom, size] : cases) {
    TZinFormScaler scaler;
    if (zoom > 100) scaler.IncreaseZoom(zoom - 100);
    if (zoom < 100) scaler.DecreaseZoom(100 - zoom);
    EXPECT_EQ(scaler.StyleFontSize(), size) << zoom;
  }
}

class MainFormZoom : public ::testing::Test {
 protected:
  void SetUp() override {
    form.resize(400, 300);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QLabel("Graves", &form));
    box = new TTestZinCheckBoxv3("Estimated", &form);
    layout->addWidget(box);
    // The inner widget has no layout, so nothing but the scaler can move or resize this label.
    free_label = new QLabel("placed by hand", &inner);
    free_label->setGeometry(10, 20, 100, 20);
    layout->addWidget(&inner);
    // A fixed desktop makes the fit check independent of the screen the test runs on.
    scaler.SetDesktopRect([] { return QRect(0, 0, 1000, 800); });
    // Called once the form has its design size and all its controls.
    scaler.InitializeMainForm(&form);
  }

  TZinFormScaler scaler;
  QWidget form;
  // Declared after form and so destroyed before it, which detaches it from its parent; form would
  // otherwise try to delete a member.
  QWidget inner{&form};
  TTestZinCheckBoxv3* box = nullptr;
  QLabel* free_label = nullptr;
};

TEST_F(MainFormZoom, ZoomScalesTheFormItsFontAndFreeControlsAndResetGoesBack) {
  const double point_size = form.font().pointSizeF();
  scaler.IncreaseZoom();
  scaler.IncreaseZoom();
  EXPECT_EQ(scaler.ZoomPercent(), 120);
  // Steps add up instead of compounding: 400 * 1.2 = 480, whereas 1.1 * 1.1 would give 484.
  EXPECT_EQ(form.size(), QSize(480, 360));
  EXPECT_NEAR(form.font().pointSizeF(), point_size * 1.2, 1e-9);
  EXPECT_EQ(free_label->geometry(), QRect(12, 24, 120, 24));
  EXPECT_DOUBLE_EQ(box->ZoomFactor(), 1.2);

  scaler.ResetZoom();
  EXPECT_EQ(scaler.ZoomCaption(), "Zoom");
  EXPECT_TRUE(scaler.AreFormsScaled());
  EXPECT_EQ(form.size(), QSize(400, 300));
  EXPECT_NEAR(form.font().pointSizeF(), point_size, 1e-9);
  EXPECT_DOUBLE_EQ(box->ZoomFactor(), 1.0);
}

TEST_F(MainFormZoom, ZoomThatNoLongerFitsOnTheDesktopIsUndone) {
  scaler.SetDesktopRect([] { return QRect(0, 0, 450, 800); });
  scaler.IncreaseZoom();  // 440 wide fits
  scaler.IncreaseZoom();  // 480 does not
  // The refused step is taken back completely: percentage, caption and form size all return to the
  // 110 state.
  EXPECT_EQ(scaler.ZoomPercent(), 110);
  EXPECT_EQ(scaler.ZoomCaption(), "Zoom 110%");
  EXPECT_EQ(form.width(), 440);
}

TEST_F(MainFormZoom, SecondaryFormsOpenAtTheZoom) {
  QWidget at_design;
  at_design.resize(200, 100);
  // At 100 percent registration leaves the size alone; at 120 the same 200 by 100 form opens at
  // 240 by 120.
  scaler.InitializeSecondaryForm(&at_design);
  EXPECT_EQ(at_design.size(), QSize(200, 100));
  scaler.IncreaseZoom(20);
  QWidget zoomed;
  zoomed.resize(200, 100);
  scaler.InitializeSecondaryForm(&zoomed);
  EXPECT_EQ(zoomed.size(), QSize(240, 120));
}

}  // namespace
}  // namespace zin
