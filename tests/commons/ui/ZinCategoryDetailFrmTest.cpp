/*
 * Runs the category dialog on a "Prefs" section of the application's options. A test writes lines
 * of path, class name and optional order number, then constructs the form, which builds its tree
 * from them and finds the panel classes by their registered names. Panels are made when their
 * category is selected, and each appends what it is asked to one shared list, so a test can check
 * the order of calls across panels. Load errors end in a recording handler instead of a dialog.
 * The lines must be written before the form is constructed.
 */
#include "commons/ui/ZinCategoryDetailFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinLinkLabel.h"
#include "commons/ui/ZinNoNodePanelFrm.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"

namespace zin {
namespace {

using uitest::Child;

// What the test panels were asked, in order, across all of them.
std::vector<std::string>& PanelCalls() {
  // The list lives as long as the process and is shared by the tests, which is why SetUp empties
  // it.
  static std::vector<std::string> calls;
  return calls;
}

// A panel with one edit whose validity the test decides; it records every
// question the dialog asks it under its category's edit text.
class PrefsTestPanel : public TZinCategoryDetailPanelForm {
 public:
  explicit PrefsTestPanel(QWidget* owner) : TZinCategoryDetailPanelForm(owner) {
    auto* layout = new QVBoxLayout(this);
    edit = new QLineEdit(this);
    edit->setObjectName("edtValue");
    layout->addWidget(edit);
    FormCreate();
  }
  static bool Permits() { return true; }
  // The name is read at the moment of the call, so a panel must have been named by Select before
  // the dialog asks it anything.
  void ApplyUpdates() override { PanelCalls().push_back("apply " + Name()); }
  void CancelUpdates() override { PanelCalls().push_back("cancel " + Name()); }
  bool ValidateUpdates() override {
    PanelCalls().push_back("validate " + Name());
    // Only the exact text "bad" is refused; an untouched, empty edit is valid.
    return edit->text() != "bad";
  }
  bool SetFocustoFirstControl() override {
    // Counted before the refusal, so a test can tell a panel that was asked and declined from one
    // that was never asked.
    ++focus_asks;
    if (!focusable) return false;
    edit->setFocus();
    return true;
  }
  void SetupAsPreferenceForm() override { ++setups; }
  std::string Name() const { return objectName().toStdString(); }

  QLineEdit* edit;
  bool focusable = true;
  int focus_asks = 0;
  int setups = 0;
};

class PrefsDeniedPanel : public PrefsTestPanel {
 public:
  using PrefsTestPanel::PrefsTestPanel;
  // Static functions are not virtual: this one hides the base's answer only where the class is
  // named as PrefsDeniedPanel.
  static bool Permits() { return false; }
};

// A widget with neither of the accepted base classes; it can be registered, but the dialog has to
// reject it as a panel.
class PrefsNotAPanel : public QWidget {
 public:
  explicit PrefsNotAPanel(QWidget* owner) : QWidget(owner) {}
};

class PrefsErrorRecorder : public TZINExceptionHandler {
 public:
  std::vector<std::string> errors;

 protected:
  void ShowDialog(const ExceptionDialogInput& input) override {
    // Keeps the error text instead of opening a dialog, which would wait for someone to close it.
    errors.push_back(input.system_error);
  }
};

class ZinCategoryDetailFrmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sandbox is a fixture member and exists before SetUp runs, so the option files are opened
    // with it in place.
    InitializeOptionFiles();
    PanelCalls().clear();
    RegisterFormClass<PrefsTestPanel>("TTestPanel");
    RegisterFormClass<PrefsDeniedPanel>("TDeniedPanel");
    RegisterFormClass<PrefsNotAPanel>("TNotAPanel");
    SetApplicationExceptionHandler(&handler_);
  }
  void TearDown() override {
    // The handler is a member of this fixture, so the application must let go of it before the
    // fixture is destroyed.
    SetApplicationExceptionHandler(nullptr);
    // The registrations outlast a fixture, so each name is taken out again and later tests don't
    // find these classes.
    for (const char* name : {"TTestPanel", "TDeniedPanel", "TNotAPanel"}) UnregisterFormClass(name);
    FinalizeOptionFiles();
  }

  // Writes the category section; each line "path=value".
  void Section(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      // Splits at the first "=": "Zeta=TTestPanel,5" stores the key "Zeta" with "TTestPanel,5",
      // and "Empty=" stores an empty value. Every line needs the sign, since without it npos + 1
      // wraps to 0 and the whole line becomes both key and value.
      const auto eq = line.find('=');
      AppIni().WriteString("Prefs", line.substr(0, eq), line.substr(eq + 1));
    }
  }
  std::vector<std::string> Paths(const TZinCategoryDetailForm& form) {
    std::vector<std::string> paths;
    for (int i = 0; i < form.Categories().Count(); ++i) paths.push_back(form.Categories().Names(i));
    return paths;
  }
  QTreeWidget& Tree(TZinCategoryDetailForm& form) {
    return Child<QTreeWidget>(form, "CategoryTreeView");
  }
  // Selects the category and names its test panel after it.
  PrefsTestPanel* Select(TZinCategoryDetailForm& form, const std::string& text) {
    // EXPECT and not ASSERT, because an ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(form.SelectCategoryByText(text));
    // Null when the category shows another kind of panel, such as the list of links; callers that
    // use the result at once rely on a test panel.
    auto* panel = dynamic_cast<PrefsTestPanel*>(form.ShownPanel());
    if (panel != nullptr) panel->setObjectName(QString::fromStdString(text));
    return panel;
  }

  testing::PlatformSandbox sandbox_;
  PrefsErrorRecorder handler_;
};

TEST_F(ZinCategoryDetailFrmTest, OrderNumbersSortTheirLinesAfterLinesWithoutOne) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> paths;
  };
  // Without numbers the written order stays. A 5 on "Zeta" alone sends it behind the two without
  // one. At equal numbers "Alpha" comes before "Zeta" although it was written later, and 3 comes
  // before 20. An order of "x" counts as none, so "B" stays first.
  const Case cases[] = {
      {{"Zeta=TTestPanel", "Alpha=TTestPanel", "Mid=TTestPanel"}, {"Zeta", "Alpha", "Mid"}},
      {{"Zeta=TTestPanel,5", "Alpha=TTestPanel", "Mid=TTestPanel"}, {"Alpha", "Mid", "Zeta"}},
      {{"Zeta=TTestPanel,20", "Alpha=TTestPanel,20", "Mid=TTestPanel,3"}, {"Mid", "Alpha", "Zeta"}},
      {{"B=TTestPanel,x", "A=TTestPanel"}, {"B", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    // The keys of the case before would otherwise still be in the section and show up in the next
    // form.
    AppIni().EraseSection("Prefs");
    Section(c.lines);
    TZinCategoryDetailForm form(nullptr, "Prefs");
    EXPECT_EQ(Paths(form), c.paths);
    // Stops the test on a wrong count, as topLevelItem(0) is null for an empty tree.
    ASSERT_EQ(Tree(form).topLevelItemCount(), static_cast<int>(c.paths.size()));
    EXPECT_EQ(Tree(form).topLevelItem(0)->text(0).toStdString(), c.paths.front());
  }
  EXPECT_TRUE(handler_.errors.empty());
}

TEST_F(ZinCategoryDetailFrmTest, BadAndDeniedClassesAreLeftOutAndTheRestLoads) {
  // Five lines give two categories and two errors: the denied class is dropped without a message,
  // while the unknown class and the one that is no panel each report one.
  Section({"Reports=TTestPanel", "Secret=TDeniedPanel", "Unknown=TNoSuchForm", "Plain=TNotAPanel",
           "Links=TTestPanel"});
  TZinCategoryDetailForm form(nullptr, "Prefs");
  EXPECT_EQ(Paths(form), (std::vector<std::string>{"Reports", "Links"}));
  ASSERT_EQ(handler_.errors.size(), 2u);
  EXPECT_NE(handler_.errors[0].find("Class TNoSuchForm not found"), std::string::npos);
  EXPECT_NE(handler_.errors[1].find("Form TNotAPanel must inherit from either "
                                    "TZinCategoryDetailPanelForm or TZinSecondaryForm and "
                                    "implement IZinPreferencePanel"),
            std::string::npos);
}

TEST_F(ZinCategoryDetailFrmTest, ALevelWithoutALineListsItsSubCategoriesAsLinks) {
  // The dot separates levels, so "Reports" exists only as the parent of two lines and has no class
  // of its own.
  Section({"Reports.Printing=TTestPanel", "Reports.Mail=TTestPanel", "Empty="});
  TZinCategoryDetailForm form(nullptr, "Prefs");
  ASSERT_TRUE(form.SelectCategoryByText("Reports"));
  auto* links = qobject_cast<TZinNoNodePanelForm*>(form.ShownPanel());
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(links->ParentForm(), &form);
  auto& first = Child<TZinLinkLabel>(*links, "LinkLabel1");
  EXPECT_EQ(first.text().toStdString(), "Printing");
  EXPECT_FALSE(first.isHidden());
  EXPECT_FALSE(Child<TZinLinkLabel>(*links, "LinkLabel2").isHidden());
  EXPECT_TRUE(Child<TZinLinkLabel>(*links, "LinkLabel3").isHidden());

  // The signal is emitted by hand, as the form is not shown. The second link leads to the second
  // line, so the selection moves to "Mail" and its own panel replaces the links.
  emit Child<TZinLinkLabel>(*links, "LinkLabel2").clicked();
  EXPECT_EQ(form.SelectedNode()->text(0).toStdString(), "Mail");
  EXPECT_NE(dynamic_cast<PrefsTestPanel*>(form.ShownPanel()), nullptr);

  // A line with no class name gets the same list (of nothing).
  ASSERT_TRUE(form.SelectCategoryByText("Empty"));
  EXPECT_NE(qobject_cast<TZinNoNodePanelForm*>(form.ShownPanel()), nullptr);
}

TEST_F(ZinCategoryDetailFrmTest, OnlyTheFirstFifteenSubCategoriesGetLinks) {
  std::vector<std::string> lines;
  // Twenty sub-categories are more than there are link labels; the form has to load and fill its
  // labels without tripping over the surplus.
  for (int i = 1; i <= 20; ++i) lines.push_back("Many.Item" + std::to_string(i) + "=TTestPanel");
  Section(lines);
  TZinCategoryDetailForm form(nullptr, "Prefs");
  ASSERT_TRUE(form.SelectCategoryByText("Many"));
  auto& links = *form.ShownPanel();
  for (int i = 1; i <= TZinNoNodePanelForm::kLinkCount; ++i) {
    auto& label = Child<TZinLinkLabel>(links, ("LinkLabel" + std::to_string(i)).c_str());
    EXPECT_FALSE(label.isHidden());
    EXPECT_EQ(label.text().toStdString(), "Item" + std::to_string(i));
  }
}

TEST_F(ZinCategoryDetailFrmTest, OkWithAnInvalidPanelStaysOpenAndAppliesNothing) {
  Section({"First=TTestPanel", "Second=TTestPanel", "Third=TTestPanel"});
  TZinCategoryDetailForm form(nullptr, "Prefs");
  // Selecting makes the panels; all three must exist before OK, since a category that was never
  // chosen has no panel to be asked.
  Select(form, "First");
  Select(form, "Second")->edit->setText("bad");
  Select(form, "Third");
  form.OkButtonClick();
  EXPECT_EQ(form.ModalResult(), mrNone);
  // The first refusal ends the asking; nothing is stored.
  EXPECT_EQ(PanelCalls(), (std::vector<std::string>{"validate First", "validate Second"}));

  PanelCalls().clear();
  // Reaches the second panel through its tree item without selecting it, so OK has to validate
  // panels that are not on show.
  dynamic_cast<PrefsTestPanel*>(form.Panel(Tree(form).topLevelItem(1)))->edit->setText("good");
  form.OkButtonClick();
  EXPECT_EQ(form.ModalResult(), mrOk);
  // Every panel is validated before the first one is applied, so a late refusal can't leave half
  // of the changes stored.
  EXPECT_EQ(PanelCalls(),
            (std::vector<std::string>{"validate First", "validate Second", "validate Third",
                                      "apply First", "apply Second", "apply Third"}));
}

TEST_F(ZinCategoryDetailFrmTest, ApplyStoresAndMakesTheShownPanelAnew) {
  Section({"First=TTestPanel", "Second=TTestPanel"});
  TZinCategoryDetailForm form(nullptr, "Prefs");
  form.SetShowApplyButton(true);
  Select(form, "First");
  // A QPointer turns null when its widget is deleted, which lets the test ask about the old panel
  // after it is gone; a plain pointer would dangle.
  QPointer<PrefsTestPanel> old_second = Select(form, "Second");
  old_second->edit->setText("typed");
  form.btnApplyClick();
  EXPECT_EQ(PanelCalls(), (std::vector<std::string>{"validate First", "validate Second",
                                                    "apply First", "apply Second"}));
  // Deletion by deleteLater waits for an event loop that this test doesn't run, so the pending
  // deletions are sent by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old_second.isNull());
  auto* shown = dynamic_cast<PrefsTestPanel*>(form.ShownPanel());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(form.SelectedNode()->text(0).toStdString(), "Second");
  // The typed text is gone because the shown panel is a new object, and this test panel's
  // ApplyUpdates stores nothing to load again.
  EXPECT_EQ(shown->edit->text().toStdString(), "");
  EXPECT_EQ(shown->setups, 1);
  // The other panel is gone too and takes no part until chosen again.
  EXPECT_EQ(form.Panel(Tree(form).topLevelItem(0)), nullptr);
}

TEST_F(ZinCategoryDetailFrmTest, CancelDropsTheChangesOfEveryPanelMade) {
  // "Never" is not selected, so it has no panel and no cancel call may appear for it.
  Section({"First=TTestPanel", "Second=TTestPanel", "Never=TTestPanel"});
  TZinCategoryDetailForm form(nullptr, "Prefs");
  Select(form, "First");
  Select(form, "Second");
  Child<QPushButton>(form, "CancelButton").click();
  EXPECT_EQ(form.ModalResult(), mrCancel);
  EXPECT_EQ(PanelCalls(), (std::vector<std::string>{"cancel First", "cancel Second"}));
}

TEST_F(ZinCategoryDetailFrmTest, TabInTheTreeMovesIntoAPanelThatTakesTheFocus) {
  Section({"First=TTestPanel"});
  TZinCategoryDetailForm form(nullptr, "Prefs");
  // A widget only reports hasFocus in an active window, so the form has to be shown first.
  ASSERT_TRUE(uitest::ShowActive(form));
  PrefsTestPanel* panel = Select(form, "First");
  ASSERT_NE(panel, nullptr);
  QTreeWidget& tree = Tree(form);

  // Shift+Tab is the form's business.
  tree.setFocus();
  QTest::keyClick(&tree, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(panel->focus_asks, 0);

  // The key before this may have moved the focus away, so the tree gets it back before each Tab.
  tree.setFocus();
  QTest::keyClick(&tree, Qt::Key_Tab);
  EXPECT_EQ(panel->focus_asks, 1);
  EXPECT_TRUE(panel->edit->hasFocus());

  // A panel that takes no focus leaves Tab to the form, which moves on.
  panel->focusable = false;
  tree.setFocus();
  QTest::keyClick(&tree, Qt::Key_Tab);
  EXPECT_EQ(panel->focus_asks, 2);
  EXPECT_FALSE(tree.hasFocus());
  form.close();
}

TEST_F(ZinCategoryDetailFrmTest, ButtonsStartHiddenAndFollowTheirSwitches) {
  TZinCategoryDetailForm form(nullptr, "Prefs");
  auto& apply = Child<QPushButton>(form, "btnApply");
  auto& ok = Child<QPushButton>(form, "OkButton");
  auto& cancel = Child<QPushButton>(form, "CancelButton");
  // The form is not shown here, so isVisible would be false for every button; isHidden tells the
  // state of the button itself.
  EXPECT_TRUE(apply.isHidden());
  EXPECT_FALSE(form.ShowPrintButton());
  form.SetShowApplyButton(true);
  form.SetShowPrintButton(true);
  EXPECT_FALSE(apply.isHidden());
  EXPECT_TRUE(form.ShowPrintButton());
  form.ShowOKApplyCancelButtons(false);
  EXPECT_TRUE(ok.isHidden() && cancel.isHidden() && apply.isHidden());
  // Switched off while the whole group is hidden, the Apply button must stay away when the others
  // return.
  form.SetShowApplyButton(false);
  form.ShowOKApplyCancelButtons(true);
  EXPECT_FALSE(ok.isHidden() || cancel.isHidden());
  EXPECT_TRUE(apply.isHidden());
}

}  // namespace
}  // namespace zin
