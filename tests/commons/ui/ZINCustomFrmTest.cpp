/*
 * Checks the start of a form, the date settings it hands to its edits and its placement beside
 * another widget. FormCreate is called by hand once the child controls exist, since that call
 * passes the application options on to them. The start and update actions come later, from the
 * event loop.
 */
#include "commons/ui/ZINCustomFrm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScreen>

#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZINCalendarEdit.h"

namespace zin {
namespace {

TEST(ZINCustomFrmTest, StartupRunsOnceAfterConstruction) {
  uitest::ScopedOptions options;
  TZINCustomForm form;
  // The size must be set before FormCreate, because the form ends up with it as its minimum size.
  form.resize(320, 200);
  std::vector<std::string> steps;
  QObject::connect(form.FormStartupAction(), &QAction::triggered,
                   [&] { steps.push_back("start"); });
  QObject::connect(form.FormUpdateUIAction(), &QAction::triggered,
                   [&] { steps.push_back("update"); });
  form.FormCreate();
  // FormCreate runs neither action itself; both wait until events are processed, and start comes
  // before update.
  EXPECT_TRUE(steps.empty());
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(steps, (std::vector<std::string>{"start", "update"}));
  EXPECT_EQ(form.minimumSize(), QSize(320, 200));
}

TEST(ZINCustomFrmTest, DateSettingsComeFromTheApplicationOptions) {
  uitest::ScopedOptions options;
  TZINCustomForm plain;
  auto* edit = new TZINCalendarEdit(&plain);
  plain.FormCreate();
  EXPECT_FALSE(edit->Force4CharacterYear());  // absent key: false, even over the default
  EXPECT_EQ(edit->BlankDateValue(), kZinBlankDate);

  // Options are read during FormCreate, so they are written first and a second form is built to
  // pick them up. The blank date key switches the blank value to 0.
  options.App().WriteBool("General", "Force4CharacterYear", true);
  options.App().WriteBool("General", "BlankDate12301899", true);
  TZINCustomForm configured;
  auto* other = new TZINCalendarEdit(&configured);
  configured.FormCreate();
  EXPECT_TRUE(other->Force4CharacterYear());
  EXPECT_EQ(other->BlankDateValue(), 0);
}

TEST(ZINCustomFrmTest, AlignAgainstStaysOnTheScreen) {
  QWidget owner;
  owner.setGeometry(100, 100, 200, 50);
  TZINCustomForm form;
  form.resize(150, 100);
  // Left and right together put the form at the owner's right edge, 100 + 200 = 300, and top lines
  // it up at y 100.
  form.AlignAgainst(TAnchorKind::akLeft | TAnchorKind::akRight | TAnchorKind::akTop, &owner);
  EXPECT_EQ(form.pos(), QPoint(300, 100));
  // Left alone would give 100 - 150 = -50, which is raised to 0.
  form.AlignAgainst(TAnchorKind::akLeft, &owner);
  EXPECT_EQ(form.x(), 0);  // never negative
  // An owner far outside the screen pulls the form back until its right and bottom edges touch the
  // screen's.
  owner.setGeometry(5000, 5000, 10, 10);
  form.AlignAgainst(TAnchorKind::akRight | TAnchorKind::akBottom, &owner);
  const QSize screen = form.screen()->size();
  EXPECT_EQ(form.pos(), QPoint(screen.width() - 150, screen.height() - 100));
}

}  // namespace
}  // namespace zin
