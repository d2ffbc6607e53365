/*
 * Checks how a combo box offers causes of death on both sides of a limit: 99 rows are loaded whole
 * when the box is configured, while 100 rows leave it empty until typing has paused. The fixture
 * seeds the table, opens the store and resets the record count of the shared configuration. The
 * tests then configure boxes and judge the result by the items, the entry's timer and the
 * statements traced on the store's database.
 */
#include "cem/ui/lookup/QVComboQvCauseofDeath.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "cem/rules/LookupSeeds.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/lookup/QVComboOptions.h"
#include "commons/ibx/IBMonitor.h"
#include "commons/ui/UITestSupport.h"
#include "support/ScopedMonitoringSwitch.h"

namespace cem {
namespace {

class QVComboQvCauseofDeathTest : public LookupStoreTest {
 protected:
  // Must run before Configure, since the number of rows in the table decides which way the box
  // loads.
  void Seed(int causes) {
    Database().RunSql(lookup_seeds::Causes(causes));
    OpenStore();
    // The global configuration outlives the tests' databases.
    ComboCauseofDeath().ResetRecordCount();
  }
  // The trace callback holds this fixture and writes to its vector, so it is taken off before the
  // base class tears down.
  void TearDown() override {
    Store().Database().SetOnTrace(nullptr);
    ComboCauseofDeath().ResetRecordCount();
    LookupStoreTest::TearDown();
  }
  static TComboOptions& EntryOf(QComboBox* box) {
    TComboOptionsList& list = ComboCauseofDeath().ComboOptionsList();
    return *list.Items(list.IndexOfComboBox(box));
  }
  static std::vector<std::string> Items(const QComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
    return items;
  }
  // The statements run from now on.
  std::vector<std::string>& Trace() {
    ibx::EnableMonitoring();
    // Only executed statements are kept. The returned reference stays live, so a caller sees later
    // statements without asking again.
    Store().Database().SetOnTrace([this](ibx::TTraceFlag flag, const std::string& text) {
      if (flag == ibx::tfQExecute) executed_.push_back(text);
    });
    return executed_;
  }

  testsupport::ScopedMonitoringSwitch monitoring_;
  std::vector<std::string> executed_;
};

TEST_F(QVComboQvCauseofDeathTest, NinetyNineCausesLoadWholeAndTypingReadsNothing) {
  Seed(99);
  QWidget form;
  auto* box = new QComboBox(&form);
  ComboCauseofDeath().Configure(box);
  EXPECT_EQ(box->count(), 99);
  EXPECT_EQ(box->itemText(0).toStdString(), "Cancer 034");
  ASSERT_TRUE(zin::uitest::ShowActive(form));
  box->setFocus();
  QTest::keyClicks(box, "pne");
  EXPECT_FALSE(EntryOf(box).Timer()->isActive());
  EXPECT_EQ(box->count(), 99);
}

TEST_F(QVComboQvCauseofDeathTest, AHundredCausesStartEmptyAndRead250MsAfterTheLastKey) {
  Seed(100);
  QWidget form;
  auto* box = new QComboBox(&form);
  ComboCauseofDeath().Configure(box);
  EXPECT_EQ(box->count(), 0);
  ASSERT_TRUE(zin::uitest::ShowActive(form));
  box->setFocus();
  // Tracing starts after Configure, so the check for an empty trace concerns the typing alone.
  std::vector<std::string>& executed = Trace();

  QTest::keyClicks(box, "pne");
  QTimer* timer = EntryOf(box).Timer();
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 250);
  EXPECT_EQ(box->count(), 0);  // nothing is read before the wait is over
  EXPECT_TRUE(executed.empty());

  // The wait ends: the timer's own signal runs the read.
  QMetaObject::invokeMethod(timer, "timeout");
  // Emitting timeout by hand does not stop a QTimer, so an idle timer here shows that the
  // connected handler stopped it.
  EXPECT_FALSE(timer->isActive());
  ASSERT_EQ(box->count(), 33);
  for (const std::string& item : Items(box)) EXPECT_EQ(item.rfind("Pneumonia", 0), 0u) << item;
  // Refilling the list must leave the user's typed text in place.
  EXPECT_EQ(box->currentText(), "pne");
  bool pattern_used = false;
  for (const std::string& statement : executed) {
    // The typed "pne" reaches the statement in upper case as a prefix pattern.
    if (statement.find("like 'PNE%'") != std::string::npos) pattern_used = true;
  }
  EXPECT_TRUE(pattern_used);

  // Arrow keys move through the list and read nothing.
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_FALSE(timer->isActive());

  // Opening the list reads the first hundred, whatever was typed.
  QTest::keyClick(box, Qt::Key_F4);
  EXPECT_EQ(box->count(), 100);
  box->hidePopup();
}

TEST_F(QVComboQvCauseofDeathTest, ABoxConfiguredTwiceIsServedByItsFirstEntryUntilItGoes) {
  Seed(100);
  TComboOptionsList& list = ComboCauseofDeath().ComboOptionsList();
  const int before = list.Count();
  auto box = std::make_unique<QComboBox>();
  ComboCauseofDeath().Configure(box.get());
  ComboCauseofDeath().Configure(box.get());
  // Each Configure call appends its own entry, even for a box already in the list; the lookup by
  // box then finds the earlier one.
  EXPECT_EQ(list.Count(), before + 2);
  EXPECT_EQ(list.IndexOfComboBox(box.get()), before);
  box.reset();
  // Destroying the box removes both of its entries, so the global list keeps no pointer to a dead
  // widget.
  EXPECT_EQ(list.Count(), before);
}

}  // namespace
}  // namespace cem
