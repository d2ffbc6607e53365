// Child forms fitting the main window's form panel and leaving its
// tool-window list.
#include "cem/ui/base/QVChildFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "rtl/StringList.h"

namespace cem {
namespace {

// A main window as far as child forms see it.
class FakeHost : public QWidget, public IQVChildFormHost {
 public:
  // Differs from the 200 by 100 the test gives its form, so a fitted form can be told from one
  // that kept its size.
  QSize FormPanelSize() const override { return {500, 300}; }
  rtl::TStringList& ToolWindows() override { return tool_windows; }
  rtl::TStringList tool_windows;
};

// A closed form is freed by a deferred delete, which waits for an event loop. None runs in these
// tests, so the pending deletes are sent by hand.
void DeleteClosedForms() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(QVChildFrmTest, FindsItsHostThroughItsOwner) {
  FakeHost host;
  auto* form = new TQVChildForm(&host);
  EXPECT_EQ(form->Host(), &host);
  EXPECT_EQ(TQVChildForm().Host(), nullptr);
  EXPECT_EQ(FormClassNameOf(*form), "TQVChildForm");
}

TEST(QVChildFrmTest, AHostedFormFitsThePanelAndAToolWindowKeepsItsSize) {
  FakeHost host;
  for (bool tool_window : {false, true}) {
    SCOPED_TRACE(tool_window);
    // Qt::Window makes the form a window of its own while the host stays its parent, which is how
    // it finds the host.
    TQVChildForm form(&host, Qt::Window);
    form.SetShowAsToolWindow(tool_window);
    form.resize(200, 100);
    form.show();
    EXPECT_EQ(form.size(), tool_window ? QSize(200, 100) : QSize(500, 300));
    form.hide();
  }
}

TEST(QVChildFrmTest, ClosingLeavesTheToolWindowListAndFreesTheForm) {
  FakeHost host;
  host.tool_windows.Add("TQVOtherForm");
  // Entries are class names; closing removes the one equal to the form's own and leaves the other.
  host.tool_windows.Add("TQVChildForm");
  QPointer<TQVChildForm> form = new TQVChildForm(&host, Qt::Window);
  form->show();
  form->close();
  DeleteClosedForms();
  EXPECT_TRUE(form.isNull());
  ASSERT_EQ(host.tool_windows.Count(), 1);
  EXPECT_EQ(host.tool_windows[0], "TQVOtherForm");
}

TEST(QVChildFrmTest, ClosingWhileSavingItsStateOnlyHidesTheForm) {
  FakeHost host;
  host.tool_windows.Add("TQVChildForm");
  QPointer<TQVChildForm> form = new TQVChildForm(&host, Qt::Window);
  form->show();
  form->SetSavingState(true);
  form->close();
  DeleteClosedForms();
  ASSERT_FALSE(form.isNull());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(host.tool_windows.Count(), 1);
  // The form was only hidden, so it still exists and is freed here.
  delete form;
}

}  // namespace
}  // namespace cem
