// The main window's mass edit entry: offered in a form's tools and opened
// only for a user with the edit and edit-tools rights.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cem/ui/masstools/QVMGWMassEditToolFrm.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"
#include "desktop/QVMainFrm.h"
#include "support/RightsLogin.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"

namespace zin {
namespace {

// Checks that three ways to the mass edit tool agree for one user: the form class's own Permits(),
// the tools list and the direct call that opens it. The fixture writes two tool lines for
// TQVMassForm, of which the Lookup Editor is listed in both tests and so shows that the list
// itself was loaded. LogInWithRights comes before LoadRelatedItems, because the rights decide
// which lines become rows.
std::vector<std::string> MassToolItems(const QListWidget& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i)->text().toStdString());
  return items;
}

class QVMainFrmMassToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeOptionFiles();
    window_ = std::make_unique<TQVMainForm>();
    database_.RunSql(
        "insert into sy_ath_users values ('clerk', 'Cal', 'Clerk');"
        "insert into sy_ath_groups values ('qvstaff', 'Staff');"
        "insert into sy_ath_groups_users values ('qvstaff', 'clerk');");
    AppIni().WriteString("TQVMassForm", "Tools1", "Mass Edit&TQVMGWMassEditToolForm");
    AppIni().WriteString("TQVMassForm", "Tools2", "Lookup Editor&NOFORM");
  }
  void TearDown() override {
    // The log-in ends first, then the window with its pending deletes, and the option files close
    // last.
    login_.reset();
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FinalizeOptionFiles();
  }
  void LogInWithRights(const std::vector<std::string>& rights) {
    for (const std::string& right : rights)
      database_.RunSql("insert into sy_ath_groups_rights values ('qvstaff', '" + right + "');");
    login_.emplace(database_.Folder(), database_.Path(), "clerk");
  }
  QListWidget& Tools() { return *window_->findChild<QListWidget*>("lbTools"); }

  testsupport::SecurityDatabaseLock security_lock_;
  testing::PlatformSandbox sandbox_;
  ScopedRecordingDialogs dialogs_;
  std::unique_ptr<TQVMainForm> window_;
  testsupport::ScopedMonitoringSwitch monitoring_;
  testsupport::TestDatabase database_;
  std::optional<testsupport::RightsLogin> login_;
};

TEST_F(QVMainFrmMassToolsTest, WithoutTheEditRightsTheMassEditIsNeitherListedNorOpened) {
  // The edit-tools right alone is not enough: the tool changes graves.
  LogInWithRights({"qv_view", "qv_view_tools", "qv_edit_tools"});
  EXPECT_FALSE(cem::TQVMGWMassEditToolForm::Permits());
  window_->LoadRelatedItems("TQVMassForm");
  EXPECT_EQ(MassToolItems(Tools()), std::vector<std::string>{"Lookup Editor"});

  // Goes past the list straight to the opening call, which has to refuse by itself and say so in a
  // dialog.
  window_->ShowMassEditToolForm({1, 2});
  EXPECT_EQ(dialogs_->LastText(), "You do not have the rights needed to use the mass edit tool.");
}

// Of the two rights granted here, qv_edit_tools was also held in the refused case, so qv_edit
// makes the difference. Neither view right is granted, yet both lines appear, in the order of
// their numbers.
TEST_F(QVMainFrmMassToolsTest, WithTheEditRightsTheMassEditIsListed) {
  LogInWithRights({"qv_edit", "qv_edit_tools"});
  EXPECT_TRUE(cem::TQVMGWMassEditToolForm::Permits());
  window_->LoadRelatedItems("TQVMassForm");
  EXPECT_EQ(MassToolItems(Tools()), (std::vector<std::string>{"Mass Edit", "Lookup Editor"}));
}

}  // namespace
}  // namespace zin
