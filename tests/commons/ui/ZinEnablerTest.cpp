/*
 * Checks how TEnabler turns a whole window read-only and back, and how it marks differences
 * between two windows. Each test builds a small Form, calls the enabler on its top window and
 * reads state and colour from the nested controls, which shows that the calls work down through
 * the group box. The enabler keeps its colours and its ignore and force lists between calls, so
 * later steps in a test build on earlier ones.
 */
#include "commons/ui/ZinEnabler.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "commons/ui/ZinOwnControls.h"

namespace zin {
namespace {

// The window owns the other controls through their Qt parents. It is declared first because the
// initialisers below need it, and box before the controls placed in it.
struct Form {
  QWidget window;
  QGroupBox* box = new QGroupBox(&window);
  QLineEdit* edit = new QLineEdit(box);
  QPushButton* button = new QPushButton(box);
  TTestZinCheckBoxv3* check = new TTestZinCheckBoxv3(box);
  explicit Form(const char* edit_name = "edtName") {
    edit->setObjectName(edit_name);
    check->setObjectName("chkActive");
  }
};

TEST(ZinEnablerTest, ReadOnlyLookKeepsEditsEnabledAndDisablesTheRest) {
  TEnabler enabler;
  Form f;
  f.check->SetColor(Qt::yellow);
  enabler.SetEnabled(&f.window, false);
  // Qt disables the children of a disabled parent, so the box must stay enabled for the edit to
  // remain so.
  EXPECT_TRUE(f.box->isEnabled());
  EXPECT_TRUE(f.edit->isReadOnly());
  EXPECT_TRUE(f.edit->isEnabled());
  EXPECT_EQ(TEnabler::ColorOf(f.edit), TEnabler::ButtonFaceColor());
  EXPECT_FALSE(f.button->isEnabled());
  EXPECT_TRUE(f.check->ReadOnly());
  EXPECT_EQ(f.check->Color(), QColor(Qt::yellow));  // check boxes keep their colour
  enabler.SetEnabled(&f.window, true);
  EXPECT_FALSE(f.edit->isReadOnly());
  EXPECT_EQ(TEnabler::ColorOf(f.edit), TEnabler::WindowColor());
  EXPECT_TRUE(f.button->isEnabled());
}

TEST(ZinEnablerTest, IgnoreAndForceLists) {
  TEnabler enabler;
  enabler.ForceColor = Qt::cyan;
  Form f;
  QVector<QWidget*> force{f.edit};
  enabler.AddComponentsToForce(&force);
  enabler.SetEnabled(&f.window, false);
  EXPECT_EQ(TEnabler::ColorOf(f.edit), QColor(Qt::cyan));
  QVector<QWidget*> other;
  // Passing a different list does not drop the remembered one, so the edit stays cyan even when
  // enabled again.
  enabler.RemoveComponentsToForce(&other);
  enabler.SetEnabled(&f.window, true);
  EXPECT_EQ(TEnabler::ColorOf(f.edit), QColor(Qt::cyan));  // still the remembered list

  enabler.AddComponentToIgnore(f.box);
  enabler.AddComponentToIgnore(f.button);
  enabler.SetEnabled(&f.window, false);
  EXPECT_TRUE(f.button->isEnabled());
  EXPECT_TRUE(f.edit->isReadOnly());  // children of an ignored control still change
}

TEST(ZinEnablerTest, CompareHiliteControlsMarksDifferencesDeepInside) {
  TEnabler enabler;
  enabler.DiffColor = Qt::red;
  Form source;
  Form target;
  source.edit->setText("Smith");
  target.edit->setText("Smith");
  // With true as last argument the target stays editable; the call with false below makes it
  // read-only.
  EXPECT_FALSE(enabler.CompareHiliteControls(&source.window, &target.window, {}, true));
  EXPECT_EQ(TEnabler::ColorOf(target.edit), TEnabler::WindowColor());
  EXPECT_FALSE(target.edit->isReadOnly());
  target.edit->setText("Smyth");
  EXPECT_TRUE(enabler.CompareHiliteControls(&source.window, &target.window, {}, false));
  EXPECT_EQ(TEnabler::ColorOf(target.edit), QColor(Qt::red));
  EXPECT_TRUE(target.edit->isReadOnly());

  Form unmatched("edtOther");
  // Controls are paired by object name. "edtOther" has no partner, so its empty text is not
  // compared with "Smyth", and the red from the previous call stays.
  EXPECT_FALSE(enabler.CompareHiliteControls(&unmatched.window, &target.window, {}, true));
  EXPECT_EQ(TEnabler::ColorOf(target.edit), QColor(Qt::red));
}

}  // namespace
}  // namespace zin
