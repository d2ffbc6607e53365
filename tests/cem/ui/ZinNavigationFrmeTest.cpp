// The six navigation buttons switched together.
#include "cem/ui/base/ZinNavigationFrme.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include "commons/ui/UITestSupport.h"

namespace cem {
namespace {

TEST(ZinNavigationFrmeTest, EnableButtonsSwitchesAllSix) {
  TZinNavigationFrame frame;
  const char* names[] = {"sbFirst", "sbPrior", "sbNext", "sbLast", "sbPageUp", "sbPageDown"};
  // Widgets start out enabled, so switching off first proves a real change; the second round
  // proves that the buttons come back.
  for (bool enabled : {false, true}) {
    frame.SetEnableButtons(enabled);
    EXPECT_EQ(frame.EnableButtons(), enabled);
    for (const char* name : names) {
      SCOPED_TRACE(name);
      EXPECT_EQ(zin::uitest::Child<QToolButton>(frame, name).isEnabled(), enabled);
    }
  }
  // Ties the enum value to the widget of the same name, so a shifted button order would show up
  // here.
  EXPECT_EQ(frame.Button(TZinNavigationFrame::TNavButton::sbPageDown)->objectName(), "sbPageDown");
}

}  // namespace
}  // namespace cem
