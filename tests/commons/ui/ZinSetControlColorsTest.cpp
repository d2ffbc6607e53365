/*
 * Tests the colours given to forms, grids, action bars and captions. Some depend on the colour
 * depth in bits, with rich colours at 32 and plain ones at 8. Others depend on content:
 * CompareHiliteControls pairs the controls of two forms by object name and marks texts that
 * differ, and the required and alert colours are looked up through rules, by an object id and a
 * property name derived from the control's name. FakeRules lets a test change those rules between
 * calls.
 */
#include "commons/ui/ZinSetControlColors.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <map>

#include "commons/ui/ZinActionBarColors.h"
#include "commons/ui/ZinEnabler.h"
#include "commons/ui/ZinOwnControls.h"

namespace zin {
namespace {

// Captions are recoloured through the palette's WindowText role, so the result is read back from
// there.
QColor TextColorOf(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

TEST(ZinSetControlColors, PaletteFallsBackToGreyAtEightBitsOrFewer) {
  TZinSetControlColors grey(8), colour(32);
  EXPECT_EQ(grey.GradientPrimaryTaskColor(), QColor(192, 192, 192));
  EXPECT_EQ(colour.GradientPrimaryTaskColor(), QColor(226, 228, 252));

  QWidget form;
  auto* shape = new TZinPanel(&form);
  shape->SetShapeBrush(QBrush(QColor(220, 230, 245)));
  // At 32 bits a shape keeps the brush it was given; only the run at 8 bits further down replaces
  // it with grey.
  colour.SetStandardColors(&form, 32);
  EXPECT_EQ(shape->ShapeBrush().color(), QColor(220, 230, 245));
  TZinSetControlColors ignoring(8);
  // Only the form is listed, but that also spares the panel inside it.
  ignoring.AddToIgnoreList(&form);
  ignoring.SetStandardColors(&form, 8);
  EXPECT_EQ(shape->ShapeBrush().color(), QColor(220, 230, 245));
  grey.SetStandardColors(&form, 8);
  EXPECT_EQ(shape->ShapeBrush().color(), QColor(192, 192, 192));
  // A shown form's fallback does not spare the ignored.
  shape->SetShapeBrush(QBrush(QColor(220, 230, 245)));
  ignoring.SetScreenColor(&form, 8);
  EXPECT_EQ(shape->ShapeBrush().color(), QColor(192, 192, 192));
}

TEST(ZinSetControlColors, TheActionBarMapFollowsTheDepth) {
  TStandardColorMap rich;
  LoadColorMap(rich, 32);
  EXPECT_EQ(rich.BtnFrameColor, QColor(0, 128, 128));
  // The lowest byte is red, so FE gives red 254 and the two FF bytes give green and blue 255.
  EXPECT_EQ(rich.MenuColor, QColor(254, 255, 255));  // $00FFFFFE is blue, green, red
  EXPECT_EQ(rich.Color, QColor(252, 252, 252));
  EXPECT_EQ(rich.SelectedColor, QColor(166, 202, 240));
  EXPECT_FALSE(rich.HotColor.isValid());  // the style's own
  TStandardColorMap poor;
  LoadColorMap(poor, 8);
  EXPECT_EQ(poor.MenuColor, ColorFromName("clBtnFace"));
  EXPECT_EQ(poor.BtnSelectedColor, QColor(128, 128, 128));
  EXPECT_EQ(StandardColorKeys().Count(), 20);
  // The "$" announces a hex number but no hex digits follow. The failure shows as an invalid
  // colour and not as black.
  EXPECT_FALSE(ColorFromName("$zz").isValid());
}

TEST(ZinSetControlColors, RowsAlternateAndDifferencesTakeTheirColours) {
  const TZinSetControlColors colors(32);
  EXPECT_EQ(colors.GridRowColor(0), colors.GridRowColorOne());
  EXPECT_EQ(colors.GridRowColor(1), colors.GridRowColorTwo());
  EXPECT_EQ(colors.GridRowColor(2), colors.GridRowColorOne());
  // A true first argument gives yellow. Without it the second argument decides: the window colour
  // for true, the button face for false.
  EXPECT_EQ(colors.ConditionalDiffColor(true, false), QColor(Qt::yellow));
  EXPECT_EQ(colors.ConditionalDiffColor(false, true), TEnabler::WindowColor());
  EXPECT_EQ(colors.ConditionalDiffColor(false, false), TEnabler::ButtonFaceColor());
  EXPECT_EQ(colors.ConditionalTextDiffColor(true), QColor(Qt::red));
  // An invalid colour means that there is no special colour to apply.
  EXPECT_FALSE(colors.ConditionalTextDiffColor(false).isValid());
}

TEST(ZinSetControlColors, CompareMarksOnlyDifferingTextsOfTheTarget) {
  QWidget mine, theirs;
  for (QWidget* form : {&mine, &theirs}) {
    // Both forms use the same object names, since the comparison pairs controls by name, and the
    // texts start out equal.
    auto* name = new QLineEdit("Smith", form);
    name->setObjectName("edtName");
    auto* city = new QLineEdit("Ely", form);
    city->setObjectName("edtCity");
  }
  const TZinSetControlColors colors(32);
  EXPECT_FALSE(colors.CompareHiliteControls(&mine, &theirs));
  auto* their_city = theirs.findChild<QLineEdit*>("edtCity");
  EXPECT_EQ(their_city->palette().color(QPalette::Text),
            QGuiApplication::palette().color(QPalette::WindowText));
  // Only the city differs now, so it alone turns red on the second form, and the call returns
  // true.
  their_city->setText("York");
  EXPECT_TRUE(colors.CompareHiliteControls(&mine, &theirs));
  EXPECT_EQ(their_city->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(theirs.findChild<QLineEdit*>("edtName")->palette().color(QPalette::Text),
            QGuiApplication::palette().color(QPalette::WindowText));
}

// Rules held in public fields, so that a test can close the store, change the task or add a choice
// between two calls. An id and property pair that is not in the map gives Choice::None.
class FakeRules : public IZinRequiredAlertRules {
 public:
  bool StoreOpen() const override { return open; }
  int TaskIndex() const override { return task; }
  Choice ChoiceFor(int object_id, const std::string& property) const override {
    const auto it = choices.find({object_id, property});
    return it == choices.end() ? Choice::None : it->second;
  }
  QColor RequiredColor() const override { return QColor(255, 250, 205); }
  QColor AlertColor() const override { return QColor(255, 200, 200); }

  bool open = true;
  int task = 1;
  std::map<std::pair<int, std::string>, Choice> choices;
};

TEST(TQVRequiredAlertControlColors, ControlNamesGiveTheFieldsPropertyNames) {
  // The type prefix (lbl, edt, cxEdt) is dropped and the rest put in upper case. A trailing "Str"
  // is dropped only for certain fields: lblUDN8Str gives UDN8, but lblUDA9Str gives UDA9STR.
  const std::pair<const char*, const char*> cases[] = {
      {"lblUDA1", "UDA1"},           {"cxEdtDeedUDA1Str", "DEEDUDA1"}, {"lblUDN8Str", "UDN8"},
      {"edtUDD3", "UDD3"},           {"lblDeedUDD2Str", "DEEDUDD2"},   {"lblUDA9Str", "UDA9STR"},
      {"lblLastName", "LASTNAME"}};
  for (const auto& [control, property] : cases)
    EXPECT_EQ(TQVRequiredAlertControlColors::PropertyName(control), property) << control;
}

TEST(TQVRequiredAlertControlColors, CaptionsTakeTheRuleColoursOnlyInEditMode) {
  FakeRules rules;
  // The two rules are filed under different ids. With the task index at 1 only the UDA1 rule can
  // apply; the LASTNAME rule under id 2 has to wait for the override.
  rules.choices[{1, "UDA1"}] = IZinRequiredAlertRules::Choice::Alert;
  rules.choices[{2, "LASTNAME"}] = IZinRequiredAlertRules::Choice::Required;
  QWidget form;
  auto* uda = new QLabel("Plot marker", &form);
  uda->setObjectName("lblUDA1");
  auto* last = new QLabel("Last name", &form);
  last->setObjectName("lblLastName");
  const QColor plain = QGuiApplication::palette().color(QPalette::WindowText);

  TQVRequiredAlertControlColors colors(rules);
  // Outside edit mode the caption stays plain although a rule for it exists.
  colors.SetTheColors(&form, false);
  EXPECT_EQ(TextColorOf(uda), plain);
  colors.SetTheColors(&form, true);
  EXPECT_EQ(TextColorOf(uda), rules.AlertColor());
  EXPECT_EQ(TextColorOf(last), plain);  // graves task: contact rules do not apply

  // Takes the place of the task index 1, which brings the LASTNAME rule into force.
  colors.SetViewIndexOverride(2);
  colors.SetTheColors(&form, true);
  EXPECT_EQ(TextColorOf(last), rules.RequiredColor());
  // The rule is still in the map and edit mode is still on, but a closed store switches the rules
  // off. SetTheColors must therefore also put back the plain colour over one it set earlier.
  rules.open = false;
  colors.SetTheColors(&form, true);
  EXPECT_EQ(TextColorOf(last), plain);
}

}  // namespace
}  // namespace zin
