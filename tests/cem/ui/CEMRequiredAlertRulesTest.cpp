// Captions of required and alert fields on the grave form, from rules and
// colours stored in a fresh database.
#include "cem/ui/base/CEMRequiredAlertRules.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <string>

#include "cem/rules/QVRequiredAlerts.h"
#include "cem/search/GraveSeed.h"
#include "cem/ui/graves/CEMGraveBrowseFrm.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

using zin::uitest::Action;

using Choice = zin::IZinRequiredAlertRules::Choice;

// Colours stored the database's way, red in the low byte: the required one
// reads as pure red, the alert one as (0, 128, 255), so a swapped byte order
// shows.
constexpr const char* kColours =
    "update QV_OPTIONS set REQUIRED_BG_COLOR = 255, ALERT_BG_COLOR = 16744448;";
const QColor kRequiredColour(255, 0, 0);
const QColor kAlertColour(0, 128, 255);

std::string Rule(int id, int object_id, const std::string& property, const std::string& choice) {
  std::string upper = property;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "insert into SY_REQUIRED_PROPERTIES (PROPERTY_ID, OBJECT_ID, PROPERTY_NAME,"
         " PROPERTY_NAME_UPPER, PROPERTY_ALIAS, REQUIRED_CHOICE, VIEW_NUMBER) values (" +
         std::to_string(id) + ", " + std::to_string(object_id) + ", '" + property + "', '" + upper +
         "', '" + property + "', '" + choice + "', 1);";
}

QColor CaptionColour(const QLabel* caption) {
  return caption->palette().color(QPalette::WindowText);
}

QColor NormalColour() { return QGuiApplication::palette().color(QPalette::WindowText); }

class CEMRequiredAlertRulesTest : public LookupStoreTest {
 protected:
  void TearDown() override {
    RequiredAlertRules().SetTaskIndexSource({});
    QVReqAlerts().Clear();
    LookupStoreTest::TearDown();
  }
  // Stores the graves, the colours and `rules`, opens the store and loads
  // the rule cache as the main window does after opening a database.
  void Open(const std::string& rules) {
    Database().RunSql(kGraveSeed);
    Database().RunSql(std::string(kColours) + rules);
    OpenStore();
    QVReqAlerts().LoadData();
  }
  // The grave form on screen, its second grave in the detail view.
  static void ShowGrave(TCEMGraveBrowseForm& form) {
    ASSERT_TRUE(zin::uitest::ShowActive(form));
    Action(form, "actNextRecord").trigger();
    form.ViewClick(nullptr, 0);
  }

  zin::ScopedRecordingDialogs dialogs_;
};

TEST_F(CEMRequiredAlertRulesTest, GraveRulesColourTheirCaptionsWhileAGraveIsEdited) {
  Open(Rule(1, 1, "Memmanufacturer", "y") + Rule(2, 1, "Memmaterial", "a"));
  TCEMGraveBrowseForm form;
  ShowGrave(form);
  auto caption = [&form](const char* name) { return form.findChild<QLabel*>(name); };
  // Viewing: the rules do not show.
  EXPECT_EQ(CaptionColour(caption("lblMemmanufacturer")), NormalColour());
  EXPECT_EQ(CaptionColour(caption("lblMemmaterial")), NormalColour());

  Action(form, "actEdit").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mEditMode) << dialogs_->LastText();
  EXPECT_EQ(CaptionColour(caption("lblMemmanufacturer")), kRequiredColour);
  EXPECT_EQ(CaptionColour(caption("lblMemmaterial")), kAlertColour);
  EXPECT_EQ(CaptionColour(caption("lblLocation")), NormalColour());  // no rule

  Action(form, "actCancel").trigger();
  EXPECT_EQ(CaptionColour(caption("lblMemmanufacturer")), NormalColour());
  EXPECT_EQ(CaptionColour(caption("lblMemmaterial")), NormalColour());
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

TEST_F(CEMRequiredAlertRulesTest, CaptionsKeepTheNormalColourWithoutARequiredOrAlertGraveRule) {
  // A contact rule of the same property, an upper-case choice (none) and a
  // rule marked neither.
  Open(Rule(1, 2, "Memmanufacturer", "y") + Rule(2, 1, "Memmaterial", "Y") +
       Rule(3, 1, "Memmanufacturer", "n"));
  TCEMGraveBrowseForm form;
  ShowGrave(form);
  Action(form, "actEdit").trigger();
  ASSERT_EQ(form.Mode(), zin::TMode::mEditMode) << dialogs_->LastText();
  EXPECT_EQ(CaptionColour(form.findChild<QLabel*>("lblMemmanufacturer")), NormalColour());
  EXPECT_EQ(CaptionColour(form.findChild<QLabel*>("lblMemmaterial")), NormalColour());
}

TEST_F(CEMRequiredAlertRulesTest, AnswersTheCachedRulesTheOptionColoursAndTheMainWindowsTask) {
  Open(Rule(1, 1, "Level2", "y") + Rule(2, 3, "Uda1", "a") + Rule(3, 2, "Firstname", "x"));
  const CEMRequiredAlertRules& rules = RequiredAlertRules();
  EXPECT_TRUE(rules.StoreOpen());
  struct Case {
    int object_id;
    const char* property;
    Choice choice;
  };
  constexpr Case kCases[] = {{1, "LEVEL2", Choice::Required}, {1, "level2", Choice::Required},
                             {2, "LEVEL2", Choice::None},     {3, "UDA1", Choice::Alert},
                             {2, "FIRSTNAME", Choice::None},  {1, "LEVEL3", Choice::None}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.object_id) + " " + c.property);
    EXPECT_EQ(rules.ChoiceFor(c.object_id, c.property), c.choice);
  }
  EXPECT_EQ(rules.RequiredColor(), kRequiredColour);
  EXPECT_EQ(rules.AlertColor(), kAlertColour);

  // The global colouring follows the main window's task: none, contacts,
  // then graves.
  EXPECT_EQ(rules.TaskIndex(), 0);
  EXPECT_EQ(RequiredAlertColors().ColorFor("lblLevel2", true), NormalColour());
  RequiredAlertRules().SetTaskIndexSource([] { return 2; });
  EXPECT_EQ(RequiredAlertColors().ColorFor("lblLevel2", true), NormalColour());
  RequiredAlertRules().SetTaskIndexSource([] { return 1; });
  EXPECT_EQ(RequiredAlertColors().ColorFor("lblLevel2", true), kRequiredColour);
  EXPECT_EQ(RequiredAlertColors().ColorFor("lblLevel2", false), NormalColour());
}

TEST(CEMRequiredAlertRulesColourTest, SystemColoursTakeTheLightSchemesValue) {
  EXPECT_EQ(QColorOfTColor(0x00336699u), QColor(0x99, 0x66, 0x33));
  // The window colour of the light scheme is white.
  EXPECT_EQ(QColorOfTColor(zin::kSystemColorFlag | 5u), QColor(255, 255, 255));
}

}  // namespace
}  // namespace cem
