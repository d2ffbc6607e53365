/*
 * Tests the binding of controls to the properties of a business object. A control's name gives a
 * key, the key finds a property, and the binder keeps a map from key to control. Data flows to the
 * controls when the rules' publisher updates, and back when a control is left or the frame is told
 * to copy everything; rules may refuse a value with an error or a warning, which ends in a dialog.
 * Tests that need focus use a shared fixture with an active window, and dialogs are recorded and
 * answered in advance. Rules and person must outlive the binding, so most tests unbind before they
 * end.
 */
#include "commons/ui/ZinUIBinder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "BinderTestModels.h"
#include "UITestSupport.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/TestZINComboBox.h"
#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZinKeyedComboBox.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin::bindtest {
namespace {

// The object name matters most here, since the binder derives its key from it. The parent owns the
// widget; it joins the parent's layout when there is one, and is otherwise just a child.
template <class W>
W* Make(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(name);
  if (parent && parent->layout()) parent->layout()->addWidget(w);
  return w;
}

TEST(ZinUIBinderTest, KeysComeFromControlNames) {
  struct Case {
    const char* name;
    const char* key;
  } cases[] = {
      {"edtMemdateplacedStr", "memdateplacedstr"},
      {"cbMemcompanycode", "memcompanycode"},
      {"chkMemdateplacedestBool", "memdateplacedestbool"},
      {"cxEdtDeedUDA1Str", "edtdeeduda1str"},
      {"LastName", "lastname"},
      {"lastname", "lastname"},
      {"cb1Code", ""},
      {"edt_Name", ""},
      {"", ""},
  };
  // The leading run of small letters is dropped when a capital follows, and the rest is lowered:
  // cxEdtDeedUDA1Str loses just cx and keeps edt. A name without such a prefix, or all in small
  // letters, is taken whole. A digit or underscore right after the prefix gives no key.
  for (const Case& c : cases) EXPECT_EQ(BinderControlKey(c.name), c.key) << c.name;
  // Without its prefix the name has 1200 letters, and the key is cut at 999.
  EXPECT_EQ(BinderControlKey("edt" + std::string(1200, 'A')).size(), 999u);
}

TEST(ZinUIBinderTest, ReplaceErrPropNameRenamesTheFirstLine) {
  // Just the name before the first equals sign is replaced; the amount line stays as it is.
  EXPECT_EQ(ReplaceErrPropName("name=A name is required.\r\namount=x", "items"),
            "items=A name is required.\r\namount=x");
  // The leading question mark marks a warning and has to survive the renaming.
  EXPECT_EQ(ReplaceErrPropName("?name=Looks odd", "items"), "?items=Looks odd");
  EXPECT_EQ(ReplaceErrPropName("no name here", "items"), "no name here");
  EXPECT_EQ(ReplaceErrPropName("?=bare", "items"), "?=bare");
  // The result would be "p=" and 300 letters, 302 in all, and is cut at 256.
  EXPECT_EQ(ReplaceErrPropName("n=" + std::string(300, 'x'), "p").size(), 256u);
}

TEST(ZinUIBinderTest, DomainLengthsOnlyLowerALimit) {
  // Zero stands for no limit on either side. When both are set the smaller wins, so a control's
  // own tighter limit, 20 against 30, is kept.
  EXPECT_EQ(DomainLimitedMaxLength(50, 30), 30);
  EXPECT_EQ(DomainLimitedMaxLength(0, 30), 30);
  EXPECT_EQ(DomainLimitedMaxLength(20, 30), 20);
  EXPECT_EQ(DomainLimitedMaxLength(0, 0), 0);  // a text BLOB: no maximum
  EXPECT_EQ(DomainLimitedMaxLength(40, 0), 40);
}

TEST(ZinUIBinderTest, TheMapKeepsTheInputOverTheLabelAndOnlyTheCurrentPage) {
  QWidget view;
  new QVBoxLayout(&view);
  Make<QLabel>(&view, "lblLastName");
  auto* edit = Make<QLineEdit>(&view, "edtLastName");
  auto* age = Make<QLineEdit>(&view, "edtAge");
  Make<QLabel>(&view, "lblAge");
  auto* first = Make<QLineEdit>(&view, "edtNotes");
  Make<QLineEdit>(&view, "memoNotes");  // a second input keeps the first
  Make<QLineEdit>(&view, "cb1Code");
  auto* box = Make<QGroupBox>(&view, "gbOuter");
  new QVBoxLayout(box);
  auto* inside = Make<QCheckBox>(box, "chkActive");
  auto* tabs = Make<QTabWidget>(&view, "pcPages");
  auto* page1 = new QWidget;
  auto* page2 = new QWidget;
  tabs->addTab(page1, "One");
  tabs->addTab(page2, "Two");
  auto* on_page = Make<QLineEdit>(page1, "edtDateStr");
  Make<QLineEdit>(page2, "edtFullName");

  TZINUIBinder binder(&view);
  rtl::TStringList& map = binder.PropControlMap();
  // The label was created before the edit and shares its key, yet the input takes the entry. For
  // age the order is reversed, with the same result.
  EXPECT_EQ(map.Objects(map.IndexOf("lastname")), edit);
  // Keys are found whatever their case.
  EXPECT_EQ(map.Objects(map.IndexOf("AGE")), age);
  EXPECT_EQ(map.Objects(map.IndexOf("notes")), first);
  // The check box sits inside a group box, so the map reaches into nested containers.
  EXPECT_EQ(map.Objects(map.IndexOf("active")), inside);
  EXPECT_EQ(map.Objects(map.IndexOf("datestr")), on_page);
  EXPECT_LT(map.IndexOf("fullname"), 0);  // not the current page
  EXPECT_LT(map.IndexOf(""), 0);

  // Removing a container takes out the controls inside it too.
  binder.RemoveFromControlMap(box);
  EXPECT_LT(map.IndexOf("active"), 0);
  tabs->setCurrentIndex(1);
  // Switching the tab alone is not relied on: the tabs are mapped again so that the controls of
  // the page now showing get their entries.
  binder.BuildControlMapAndNotify(tabs);
  EXPECT_GE(map.IndexOf("fullname"), 0);
}

// A frame bound to a person through its rules, shown in an active window.
struct BoundFrame {
  ScopedRecordingDialogs dialogs;
  uitest::ScopedOptions options;
  QWidget window;
  // The window owns the frame, and the frame owns the controls, so the plain pointers below stay
  // valid as long as the fixture lives.
  TZINUIFrame* frame = new TZINUIFrame(&window);
  QLineEdit* edtLastName;
  QLineEdit* edtAge;
  QCheckBox* chkActive;
  TTestZINComboBox* cbStatus;
  QLineEdit* edtDeed_DeedNbr;
  QLabel* lblFullName;
  QPlainTextEdit* memoNotes;
  TTestPerson person;
  // Holds a pointer to person, which therefore has to be declared first.
  TTestRules rules{&person};

  BoundFrame() {
    new QVBoxLayout(frame);
    edtLastName = Make<QLineEdit>(frame, "edtLastName");
    edtAge = Make<QLineEdit>(frame, "edtAge");
    chkActive = Make<QCheckBox>(frame, "chkActive");
    cbStatus = Make<TTestZINComboBox>(frame, "cbStatus");
    edtDeed_DeedNbr = Make<QLineEdit>(frame, "edtDeed_DeedNbr");
    lblFullName = Make<QLabel>(frame, "lblFullName");
    memoNotes = Make<QPlainTextEdit>(frame, "memoNotes");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(frame);
    // The controls are made before this call so that binding finds them; one added later needs the
    // map built again, as the btnAssign test does.
    frame->SetBusinessRules(&rules);
    // Several tests check which control has the focus, and that needs an active window.
    EXPECT_TRUE(uitest::ShowActive(window));
  }
  // Members are destroyed in reverse order, the rules before the window and its frame. Unbinding
  // here keeps the frame from holding rules that are gone.
  ~BoundFrame() { frame->SetBusinessRules(nullptr); }
};

TEST(ZinUIBinderTest, AnInputWhoseNameNamesNoPropertyIsAnErrorNamingItAndItsView) {
  ScopedRecordingDialogs dialogs;
  TZINUIFrame frame;
  new QVBoxLayout(&frame);
  Make<QLineEdit>(&frame, "edtLastName");
  Make<QLineEdit>(&frame, "edtShoeSize");
  // Neither a plain button, a label nor a name that gives no key binds.
  Make<QPushButton>(&frame, "btnShoeSize");
  Make<QLabel>(&frame, "lblShoeSize");
  Make<QLineEdit>(&frame, "edit1");
  TTestPerson person;
  TTestRules rules{&person};
  // The message names the control, its view's class and the class of the bound object. A debug
  // build raises it while binding; with NDEBUG binding goes through, and in both builds the text
  // is kept in the list checked at the end.
  const std::string expected =
      "Control edtShoeSize of TZINUIFrame maps to no property of " + person.ClassType().Name();
#ifdef NDEBUG
  EXPECT_NO_THROW(frame.SetBusinessRules(&rules));
#else
  try {
    frame.SetBusinessRules(&rules);
    ADD_FAILURE() << "binding raised nothing";
  } catch (const EZinUnboundControl& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
#endif
  EXPECT_EQ(frame.UIBinder().UnboundControls(), std::vector<std::string>{expected});
  // The rules were declared after the frame and die first, so the frame has to let go of them.
  frame.SetBusinessRules(nullptr);
}

TEST(ZinUIBinderTest, ControlsShowTheDataAndCopyItBack) {
  BoundFrame f;
  f.rules.Publisher().UpdateAll();
  EXPECT_EQ(f.edtLastName->text(), "Smith");
  EXPECT_EQ(f.edtAge->text(), "40");
  EXPECT_TRUE(f.chkActive->isChecked());
  EXPECT_EQ(f.cbStatus->count(), 2);  // every value but NULL, prefix gone, "_" a blank
  EXPECT_EQ(f.cbStatus->itemText(1), "Active Member");
  EXPECT_EQ(f.cbStatus->currentIndex(), 1);
  EXPECT_EQ(f.edtDeed_DeedNbr->text(), "D-7");  // a path through the Deed object
  EXPECT_EQ(f.lblFullName->text(), "Mr Smith");
  EXPECT_EQ(f.memoNotes->toPlainText(), "quiet");

  f.edtLastName->setText("Jones");
  f.edtAge->clear();  // an empty number is 0
  f.chkActive->setChecked(false);
  f.cbStatus->setCurrentIndex(0);
  f.edtDeed_DeedNbr->setText("D-8");
  // One call carries all five edits above into the person, including the one for the nested Deed
  // object.
  f.frame->UpdateBR("");
  EXPECT_EQ(f.person.GetLastName(), "Jones");
  EXPECT_EQ(f.person.GetAge(), 0);
  EXPECT_FALSE(f.person.GetActive());
  EXPECT_EQ(f.person.GetStatus(), 0);
  EXPECT_EQ(f.person.GetDeed()->GetDeedNbr(), "D-8");
}

TEST(ZinUIBinderTest, OnlyTheChangedPropertiesAreRefreshed) {
  BoundFrame f;
  f.rules.Publisher().UpdateAll();
  // The word "typed" is a marker: it survives in a control that was not refreshed and is
  // overwritten in one that was.
  f.edtLastName->setText("typed");
  f.edtAge->setText("typed");
  f.person.SetAge(41);
  f.person.GetDeed()->SetDeedNbr("D-9");
  // Age and the deed are announced, the last name is not, so its edit must keep the marker.
  f.rules.Publisher().NotifyPubProp("Age");
  f.rules.Publisher().NotifyPubProp("deed");  // a path's first part names its controls
  f.rules.Publisher().UpdateUI();
  EXPECT_EQ(f.edtLastName->text(), "typed");
  EXPECT_EQ(f.edtAge->text(), "41");
  EXPECT_EQ(f.edtDeed_DeedNbr->text(), "D-9");
}

TEST(ZinUIBinderTest, MetadataLimitsLengthsAndShowsReadOnlyReasons) {
  auto& domains = GlobalZinDaoDomains();
  // The registry is global. Its domains are added before the frame is bound, so their lengths are
  // known when the controls are updated.
  domains.Add(std::make_unique<TZinDaoDomain>("TTestName30Domain", 37, 30));
  domains.Add(std::make_unique<TZinDaoDomain>("TTestMemoDomain", 37, 12));
  BoundFrame f;
  f.edtLastName->setMaxLength(50);
  f.person.SetPropState("Age", false, "Ages are counted.");
  f.rules.Publisher().UpdateAll();
  // The edit allowed 50 characters and the domain allows 30, so the limit is lowered.
  EXPECT_EQ(f.edtLastName->maxLength(), 30);
  // Memos take the domain's length too: what is typed past it is cut off.
  EXPECT_EQ(MemoMaxLength(f.memoNotes), 12);
  f.memoNotes->setFocus();
  f.memoNotes->moveCursor(QTextCursor::End);
  QTest::keyClicks(f.memoNotes, " and kind to all");
  // "quiet" fills 5 of the 12 places, so 7 more typed characters fit, " and ki".
  EXPECT_EQ(f.memoNotes->toPlainText(), "quiet and ki");
  EXPECT_TRUE(f.edtAge->isReadOnly());
  EXPECT_EQ(f.edtAge->toolTip(), "Ages are counted.");
  EXPECT_FALSE(f.edtLastName->isReadOnly());
  EXPECT_TRUE(f.edtLastName->toolTip().isEmpty());

  // A read-only model locks edits that have no reason of their own, such as the last name, which
  // was editable a moment ago.
  f.person.SetModelReadonly(true);
  f.rules.Publisher().UpdateAll();
  EXPECT_TRUE(f.edtLastName->isReadOnly());
  // The registry outlives the test, and lengths left in it would limit the controls of later ones.
  domains.Clear();
}

// A keyed list stores a key of the domain's length but shows whole names.
TEST(ZinUIBinderTest, AKeyedListShowsNamesLongerThanItsKeysDomain) {
  auto& domains = GlobalZinDaoDomains();
  domains.Add(std::make_unique<TZinDaoDomain>("TTestName30Domain", 37, 3));
  // Declared before the frame, so it clears the shared registry after the frame is gone, however
  // the test ends.
  struct ClearDomains {
    ~ClearDomains() { GlobalZinDaoDomains().Clear(); }
  } clear_domains;
  TZINUIFrame frame;
  new QVBoxLayout(&frame);
  auto* names = Make<TIncCombo>(&frame, "cbLastName");
  names->AddItemValuePair("Oak Hill Cemetery", "OAK");
  TTestPerson person;
  TTestRules rules{&person};
  frame.SetBusinessRules(&rules);
  rules.Publisher().UpdateAll();
  // The key OAK just fits the domain's 3 characters, but the shown name has 17. Applying the
  // domain's length to the text would cut the name.
  EXPECT_GE(names->maxLength(), static_cast<int>(std::string("Oak Hill Cemetery").size()));
  frame.SetBusinessRules(nullptr);
}

TEST(ZinUIBinderTest, AKeyedComboHandsItsKeyToItsPopupFill) {
  TTestPerson person;
  person.SetAge(7);
  const rtl::PropInfo* age = person.ClassType().FindProp("Age");
  ASSERT_NE(age, nullptr);
  TZinKeyedComboBox combo;
  int seen_tag = 0;
  // Stands in for a form's fill code: it reads the key from the Tag property, fills the list and
  // selects the matching entry itself.
  combo.OnInitPopup = [&seen_tag](QComboBox* sender) {
    seen_tag = sender->property("Tag").toInt();
    sender->clear();
    for (int key : {3, 7}) sender->addItem(QString("Age %1").arg(key), key);
    sender->setCurrentIndex(sender->findData(seen_tag));
  };
  WritePropertyToControl(&combo, person, *age);
  // The variable started at 0, so 7 shows both that the callback ran and that the key was in place
  // by then.
  EXPECT_EQ(seen_tag, 7);
  EXPECT_EQ(combo.currentText(), "Age 7");
  EXPECT_EQ(ControlTag(&combo), 0);  // the key is handed over, not kept
  // Reading the control gives the key of the selected entry, not its text "Age 7".
  EXPECT_EQ(rtl::VarToStr(*ControlToVariant(&combo, nullptr)), "7");
}

TEST(ZinUIBinderTest, LeavingAControlValidatesItsValue) {
  BoundFrame f;
  f.rules.Publisher().UpdateAll();
  // The pair holds the value to refuse, here an emptied name, and the message to answer with.
  f.rules.refusals["lastname"] = {"", "lastname=A last name is required."};

  // A hard error: the message, the stored value shown again, the edit focused.
  f.edtAge->setFocus();
  f.edtLastName->clear();
  f.frame->BindPropAndValidate(f.edtLastName);
  EXPECT_EQ(f.dialogs->LastText(), "A last name is required.");
  EXPECT_EQ(f.person.GetLastName(), "Smith");
  EXPECT_EQ(f.edtLastName->text(), "Smith");
  EXPECT_TRUE(f.edtLastName->hasFocus());

  // Leaving the edit for another control runs the same step.
  f.edtLastName->setText("Brown");
  // No direct call this time: the Tab key moves the focus and that alone must store the value.
  // "Brown" is not the refused value, so it goes through.
  QTest::keyClick(f.edtLastName, Qt::Key_Tab);
  EXPECT_EQ(f.person.GetLastName(), "Brown");
}

TEST(ZinUIBinderTest, LeavingAControlThatNamesNoPropertyWritesNothing) {
  BoundFrame f;
  f.rules.Publisher().UpdateAll();
  // A plain button's name gives a key ("assign") that names no property.
  auto* assign = Make<QPushButton>(f.frame, "btnAssign");
  // The button was added after the frame was bound, so the map is built again to include it.
  f.frame->UIBinder().BuildControlMap(f.frame);
  // Without an entry in the map the rest would pass for the wrong reason.
  ASSERT_TRUE(f.frame->UIBinder().IsMapped(assign));
  assign->show();
  assign->setFocus();
  EXPECT_NO_THROW(f.frame->BindPropAndValidate(assign));
  // Leaving it for an edit is no edit either.
  QTest::keyClick(assign, Qt::Key_Tab);
  EXPECT_EQ(f.dialogs->LastText(), "");
  EXPECT_EQ(f.person.GetLastName(), "Smith");
}

TEST(ZinUIBinderTest, WarningsAskAndNoKeepsTheOldValue) {
  BoundFrame f;
  f.rules.Publisher().UpdateAll();
  // The question mark in front makes this a warning the user may override, unlike the hard error
  // without it.
  f.rules.refusals["lastname"] = {"Future", "?lastname=Date is in the future"};

  f.edtAge->setFocus();
  f.edtLastName->setText("Future");
  // The answer is set before validation, because the dialog is asked and answered within the call.
  f.dialogs->Answer(mrNo);
  f.frame->BindPropAndValidate(f.edtLastName);
  // The message is not a question, so one is added after a blank line.
  EXPECT_EQ(f.dialogs->LastText(), "Date is in the future\r\n\r\nDo you wish to proceed?");
  EXPECT_EQ(f.person.GetLastName(), "Smith");
  // Answering No has the same effect as a hard error: the stored value returns and the focus goes
  // back.
  EXPECT_EQ(f.edtLastName->text(), "Smith");
  EXPECT_TRUE(f.edtLastName->hasFocus());

  f.edtLastName->setText("Future");
  f.dialogs->Answer(mrYes);
  f.frame->BindPropAndValidate(f.edtLastName);
  // After Yes the value is written although the rules still refuse it.
  EXPECT_EQ(f.person.GetLastName(), "Future");

  // A question of its own gets no suffix.
  f.rules.refusals["lastname"] = {"Later", "?lastname=Keep this date?"};
  f.edtLastName->setText("Later");
  f.dialogs->Answer(mrYes);
  f.frame->BindPropAndValidate(f.edtLastName);
  EXPECT_EQ(f.dialogs->LastText(), "Keep this date?");
  EXPECT_EQ(f.person.GetLastName(), "Later");
}

TEST(ZinUIBinderTest, AMessageForAnotherViewIsLeftToIt) {
  BoundFrame f;
  std::string text = "?city=Not here";
  // No control here is called city, so the frame answers false and shows no dialog, leaving the
  // message to others.
  EXPECT_FALSE(f.frame->DispatchErrorIfMappable(text));
  EXPECT_EQ(f.dialogs->Count(), 0);
  // Two named controls: the one first in the frame gets the focus.
  text = "age=Too old\r\nlastname=Required";
  f.chkActive->setFocus();
  EXPECT_TRUE(f.frame->DispatchErrorIfMappable(text));
  // Age comes first in the message, but the last name comes first in the frame and wins.
  EXPECT_TRUE(f.edtLastName->hasFocus());
}

TEST(ZinUIBinderTest, AGroupIsValidatedWhenTheFocusLeavesIt) {
  BoundFrame f;
  f.rules.Publisher().UpdateAll();
  auto& groups = f.frame->UIBinder().PropValidateGroupMap();
  // Both properties get the same group, 1, so they are checked together.
  groups.Add("lastname=1");
  groups.Add("age=1");
  f.edtLastName->setText("Grey");
  f.edtAge->setFocus();  // inside the group: nothing yet
  f.frame->BindPropAndValidate(f.edtLastName);
  // The focus went from one member of the group to another, so the new name waits in its edit.
  EXPECT_EQ(f.person.GetLastName(), "Smith");
  f.chkActive->setFocus();
  f.frame->BindPropAndValidate(f.edtAge);
  // Leaving the group through the age edit stores the last name as well, though the call names
  // just the age control.
  EXPECT_EQ(f.person.GetLastName(), "Grey");
  EXPECT_EQ(f.person.GetAge(), 40);
}

TEST(ZinUIBinderTest, ABinderGoneBeforeItsRulesIgnoresThem) {
  TTestPerson person;
  TTestRules rules{&person};
  {
    // The inner block ends the lives of binder and view while the rules go on, the reverse of the
    // other tests.
    QWidget view;
    auto* edit = Make<QLineEdit>(&view, "edtLastName");
    TZINUIBinder binder(&view);
    binder.SetBusinessRules(&rules);
    rules.Publisher().UpdateAll();
    EXPECT_EQ(edit->text(), "Smith");
    binder.DetachFromUI();
    rules.Publisher().UpdateAll();  // detached: nothing reaches the view
  }
  rules.Publisher().UpdateAll();
  bool handled = false;
  // With no view listening, the message comes back unchanged instead of being shown.
  EXPECT_EQ(rules.Publisher().NotifyError("lastname=x", handled), "lastname=x");
}

TEST(ZinUIBinderTest, AListShowsACollectionThroughItsColumnMap) {
  QWidget view;
  auto* list = Make<QTreeWidget>(&view, "lvItems");
  list->setColumnCount(2);
  auto* holder = new QObject(&view);
  // The list finds its column map by name: "map" followed by its own object name.
  holder->setObjectName("maplvItems");
  // Colour is no property of the items and uses up no column, so Amount moves up into the second
  // one.
  holder->setProperty("Strings", QStringList{"Name", "Colour", "Amount"});
  TTestPerson person;
  for (const char* name : {"Rose", "Iris"}) {
    auto* item = static_cast<TTestItem*>(person.GetItems()->Add());
    item->SetName(name);
    // The amount is the length of the name, so Iris gets the 4 expected below.
    item->SetAmount(static_cast<int>(std::string(name).size()));
  }
  TTestRules rules{&person};
  TZINUIBinder binder(&view);
  binder.SetBusinessRules(&rules);
  rules.Publisher().UpdateAll();
  // Stops the test here when rows are missing, because the next lines use them without a check.
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(1)->text(0), "Iris");
  EXPECT_EQ(list->topLevelItem(1)->text(1), "4");  // a line naming nothing is skipped

  static_cast<TTestItem*>(person.GetItems()->Items(0))->SetName("Lily");
  static_cast<TTestItem*>(person.GetItems()->Items(1))->SetName("Aster");
  rules.Publisher().NotifyPubProp("items");  // a named change refills its first row
  rules.Publisher().UpdateUI();
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Lily");
  // Aster is already in the data, but the second row still shows Iris, since the named change
  // refills the first row alone.
  EXPECT_EQ(list->topLevelItem(1)->text(0), "Iris");
  binder.SetBusinessRules(nullptr);
}

TEST(ZinUIBinderTest, SpinLimitsComeFromTheRules) {
  QWidget view;
  auto* spin = Make<QSpinBox>(&view, "spnAge");
  spin->setRange(0, 10);
  TTestPerson person;
  TTestRules rules{&person};
  TZINUIBinder binder(&view);
  binder.SetBusinessRules(&rules);
  rules.Publisher().UpdateAll();
  EXPECT_EQ(spin->minimum(), INT_MIN);  // the rules give no limits
  // The spin box began with a top of 10, which would have cut 40 down to 10. The limits must
  // therefore be widened before the value is set.
  EXPECT_EQ(spin->value(), 40);
  binder.SetBusinessRules(nullptr);
}

}  // namespace
}  // namespace zin::bindtest
