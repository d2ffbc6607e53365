/*
 * Checks how TQVReqAlertTabOrder rewrites the focus policies of a form's controls from the
 * required-alert rules. ScopedRules fills the shared rule list and supplies the skip option,
 * EntryControls builds the named widgets, and a test then calls SetForm and Execute and compares
 * the policies. A rule finds its control through the object name, so "edtLevel2" answers to
 * LEVEL2. The rules have to be in place before Execute, and the form's class name decides which
 * object id they are looked up under.
 */
#include "cem/ui/base/QVRequiredAlertTabOrderExecUnit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <utility>

#include "cem/rules/QVRequiredAlerts.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinOwnControls.h"

namespace cem::tabtest {

// Entry forms are known by their class names.
class TQVMGWForm : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
};

class TQVOtherForm : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
};

}  // namespace cem::tabtest

namespace cem {
namespace {

// Grave rules: Level2 required, Memmaterial recommended, Memdateplaced
// none, Ud1 none; contact rule for Lastname.
class ScopedRules {
 public:
  // Clears the shared list first so that rules left by other tests cannot mix in. LASTNAME is
  // filed under object id 2, apart from the grave rules under id 1. The source lambda captures
  // this, so it works only while this object lives.
  ScopedRules() {
    QVReqAlerts().Clear();
    Add(1, "LEVEL2", "y");
    Add(1, "MEMMATERIAL", "a");
    Add(1, "MEMDATEPLACED", "n");
    Add(1, "UD1BOOL", "n");
    Add(1, "MEMDATEINSCRIBED", "y");
    Add(2, "LASTNAME", "y");
    old_source_ = TQVReqAlertTabOrder::SetSkipWithNoRulesSource([this] { return skip; });
  }
  // Puts the earlier option source back, because the installed lambda would otherwise point to a
  // destroyed object.
  ~ScopedRules() {
    QVReqAlerts().Clear();
    TQVReqAlertTabOrder::SetSkipWithNoRulesSource(std::move(old_source_));
  }
  // A copy would clear the rules and restore the source a second time, while the lambda still read
  // the first object's skip.
  ScopedRules(const ScopedRules&) = delete;
  ScopedRules& operator=(const ScopedRules&) = delete;

  // Read each time the source is called, so a test may change it after construction.
  bool skip = true;

 private:
  // The same text goes into the plain and the upper-case name, so callers must pass the property
  // in capitals.
  static void Add(int object_id, const char* property, const char* choice) {
    TQVReqAlert alert;
    alert.FObjectID = object_id;
    alert.FPropertyName = property;
    alert.FPropertyNameUpper = property;
    alert.FRequiredChoice = choice;
    QVReqAlerts().Add(alert);
  }
  std::function<bool()> old_source_;
};

// Qt's focus policies are bit sets: StrongFocus contains the TabFocus bit, ClickFocus does not.
bool TabStop(const QWidget& control) { return (control.focusPolicy() & Qt::TabFocus) != 0; }

// The controls of an entry form, some on a tab page inside a group box.
struct EntryControls {
  // The widgets belong to the form through their Qt parents. The struct keeps plain pointers, so
  // it must not be used after the form is gone.
  explicit EntryControls(QWidget& form) {
    auto* tabs = new QTabWidget(&form);
    auto* page = new QWidget;
    tabs->addTab(page, "General");
    auto* group = new QGroupBox(page);
    level2 = Make<QLineEdit>(group, "edtLevel2");
    material = Make<QLineEdit>(group, "edtMemmaterial");
    unruled = Make<QLineEdit>(group, "edtMemmanufacturer");
    label = Make<QLabel>(group, "lblLevel2");
    placed = Make<zin::TZINCalendarEdit>(group, "edtMemdateplaced");
    placed_estimate = Make<zin::TTestZinCheckBoxv3>(group, "chkMemdateplacedestBool");
    inscribed = Make<zin::TZINCalendarEdit>(page, "edtMemdateinscribed");
    inscribed_estimate = Make<zin::TTestZinCheckBoxv3>(page, "chkMemdateinscribedestBool");
    checked = Make<QCheckBox>(page, "chkUd1Bool");
    unruled_check = Make<QCheckBox>(page, "chkPrintedBool");
    // The starting policies are chosen to make a change visible: the ruled date starts inside the
    // tab order and has to leave it, and the edit without a rule starts outside and has to stay
    // there.
    placed->setFocusPolicy(Qt::StrongFocus);
    unruled->setFocusPolicy(Qt::ClickFocus);
  }
  template <class T>
  static T* Make(QWidget* parent, const char* name) {
    auto* control = new T(parent);
    control->setObjectName(name);
    return control;
  }

  QLineEdit* level2;
  QLineEdit* material;
  QLineEdit* unruled;
  QLabel* label;
  zin::TZINCalendarEdit* placed;
  zin::TTestZinCheckBoxv3* placed_estimate;
  zin::TZINCalendarEdit* inscribed;
  zin::TTestZinCheckBoxv3* inscribed_estimate;
  QCheckBox* checked;
  QCheckBox* unruled_check;
};

TEST(QVRequiredAlertTabOrderExecUnitTest, EntryFormsAreKnownByTheirClassNames) {
  struct Case {
    const char* class_name;
    int object_id;
  };
  // The cases also cover a name qualified by its namespace, as Qt reports it for such classes, and
  // one in capitals. Names that are no entry form, the empty one included, give 0.
  constexpr Case kCases[] = {
      {"TQVMGWForm", 1},
      {"cem::TQVMCWForm", 2},
      {"TQVMOWFORM", 3},
      {"TQVOwnerOccNewRecordForm", 2},
      {"TQVNewOccupantRecordForm", 3},
      {"TCEMOverviewForm", 0},
      {"", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.class_name);
    EXPECT_EQ(ReqAlertObjectIdOfForm(c.class_name), c.object_id);
  }
}

TEST(QVRequiredAlertTabOrderExecUnitTest, ControlsFollowTheirRulesWhenTheOptionIsOn) {
  ScopedRules rules;
  tabtest::TQVMGWForm form;
  EntryControls controls(form);
  // A line edit takes tab focus by default, so it is taken away here; only then does the check on
  // level2 prove that Execute gave it back.
  controls.level2->setFocusPolicy(Qt::ClickFocus);
  TQVReqAlertTabOrder tab_order;
  tab_order.SetForm(&form);
  tab_order.Execute();
  EXPECT_EQ(tab_order.ObjectID(), 1);

  EXPECT_TRUE(TabStop(*controls.level2));    // required
  EXPECT_TRUE(TabStop(*controls.material));  // recommended
  EXPECT_FALSE(TabStop(*controls.unruled));  // no rule: left as it was
  EXPECT_FALSE(TabStop(*controls.label));
  // A date whose rule is none leaves the tab order, and its estimate box
  // with it, until the box's own turn: without a rule a check box leaves.
  EXPECT_FALSE(TabStop(*controls.placed));
  EXPECT_FALSE(TabStop(*controls.placed_estimate));
  // The date is required and stays, but its estimate box has no rule of its own and still leaves.
  EXPECT_TRUE(TabStop(*controls.inscribed));
  EXPECT_FALSE(TabStop(*controls.inscribed_estimate));
  EXPECT_FALSE(TabStop(*controls.checked));  // rule none
  EXPECT_FALSE(TabStop(*controls.unruled_check));
  // Clicks still reach a control out of the tab order.
  EXPECT_TRUE(controls.placed->focusPolicy() & Qt::ClickFocus);
}

TEST(QVRequiredAlertTabOrderExecUnitTest,
     NothingChangesWithTheOptionOffOnOtherFormsOrWithoutAForm) {
  ScopedRules rules;
  // With the option on and a grave form, the last three of these controls would lose their tab
  // stop, so equal lists show that Execute really left the form alone.
  auto policies = [](const EntryControls& c) {
    return std::vector<Qt::FocusPolicy>{c.level2->focusPolicy(), c.placed->focusPolicy(),
                                        c.checked->focusPolicy(), c.unruled_check->focusPolicy()};
  };
  {
    // The form is a known entry form here, so only the option can hold the change back.
    rules.skip = false;
    tabtest::TQVMGWForm form;
    EntryControls controls(form);
    const auto before = policies(controls);
    TQVReqAlertTabOrder tab_order;
    tab_order.SetForm(&form);
    tab_order.Execute();
    EXPECT_EQ(policies(controls), before);
  }
  {
    // Now the option is on, and only the unknown class name, with object id 0, stops the change.
    rules.skip = true;
    tabtest::TQVOtherForm form;
    EntryControls controls(form);
    const auto before = policies(controls);
    TQVReqAlertTabOrder tab_order;
    tab_order.SetForm(&form);
    tab_order.Execute();
    EXPECT_EQ(tab_order.ObjectID(), 0);
    EXPECT_EQ(policies(controls), before);
  }
  // Execute without a preceding SetForm has to return quietly and leave the id at 0.
  TQVReqAlertTabOrder no_form;
  no_form.Execute();
  EXPECT_EQ(no_form.ObjectID(), 0);
}

}  // namespace
}  // namespace cem

#include "QVRequiredAlertTabOrderExecUnitTest.moc"
