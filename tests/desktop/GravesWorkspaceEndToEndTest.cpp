// A morning at the office, end to end: a copy of the demo database as the
// README's command makes it, exported once in full; then the desktop program logs in,
// finds a grave, changes its owner's address and adds a note, and the next
// incremental run of the exporter carries the changed owner.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cem/ui/graves/QVMGWFrm.h"
#include "cem/ui/graves/QVMGWQuickSearchFrm.h"
#include "cem/ui/people/QVMCWFrm.h"
#include "cem/ui/people/QVNewOccupantRecordFrm.h"
#include "commons/admin/MainFormTestSupport.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/ui/ZinSecondaryForm.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinOptions.h"
#include "desktop/QVMainFrm.h"
#include "support/DemoDatabase.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

namespace fs = std::filesystem;
using zin::uitest::Action;
using zin::uitest::Child;

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `statements` one by one and commits, on a connection of its own.
void ExecOn(const std::string& path, const std::vector<std::string>& statements) {
  ibx::TIBDatabase database;
  database.SetDatabaseName(path);
  database.Params().Add("user_name=SYSDBA");
  database.Open();
  ibx::TIBTransaction transaction(&database);
  transaction.StartTransaction();
  for (const std::string& statement : statements) {
    ibx::TIBSQL sql(&database);
    sql.SetTransaction(&transaction);
    sql.SetSQLText(statement);
    sql.ExecQuery();
  }
  transaction.Commit();
}

// One string column of the first row of `sql`, on a connection of its own.
std::string TextOn(const std::string& path, const std::string& sql) {
  ibx::TIBDatabase database;
  database.SetDatabaseName(path);
  database.Params().Add("user_name=SYSDBA");
  database.Open();
  ibx::TIBTransaction transaction(&database);
  transaction.StartTransaction();
  ibx::TIBSQL query(&database);
  query.SetTransaction(&transaction);
  query.SetSQLText(sql);
  query.ExecQuery();
  std::string value = query.Eof() ? std::string("<no row>") : query.Fields(0).AsString();
  query.Close();
  transaction.Commit();
  return value;
}

class GravesWorkspaceEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test run's demo database, made once per run by its CTest fixture.
    folder_ = fs::path(std::string(sandbox_.Root() / "tmp")) / "office";
    database_ = testsupport::CopyDemoDatabase(folder_.string());
    // The clerk's own options (the "do not ask again" choices, the grids'
    // column layouts) are kept in the suite's metadata database.
    const fs::path metadata = fs::path(std::string(sandbox_.Root() / "common")) / "kestal";
    fs::create_directories(metadata);
    fs::copy_file(ZIN_TEST_METADATA_TEMPLATE, metadata / "kestal_metadata.fdb");
    script_ = folder_ / "export" / "QVUPDATE.WEB";

    zin::InitializeOptionFiles();
    zin::AppIni().WriteString("QVPrimaryTasks", "1", "Graves&TQVMGWForm&F2&113");
    zin::AppIni().WriteString("QVPrimaryTasks", "2", "Contacts&TQVMCWForm&F3&114");
    zin::SetLogFileName((folder_ / "desktop.log").string());
    zin::RegisterDesktopForms();
    window_ = std::make_unique<zin::LoginStandIn<zin::TQVMainForm>>(folder_.string() + "/");
    window_->skip_schema_manager = true;
  }
  void TearDown() override {
    zin::SetModalFormRunner(nullptr);
    window_.reset();
    zin::RestoreFormClasses(form_classes_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    zin::SetGridDeleteConfirmation(delete_confirmation_);
    zin::SetLogFileName("");
    zin::FinalizeOptionFiles();
  }

  // QVWebExp on the database, as the office's scheduled job runs it.
  testsupport::ProcessResult Export() const {
    const fs::path arguments = folder_ / "arguments.txt";
    std::ofstream(arguments) << "user=SYSDBA\npassword=masterkey\ndatabase=" << database_ << "\n";
    return testsupport::RunProcess({ZIN_TEST_WEBEXP, "@" + arguments.string()});
  }

  void LogIn() {
    rtl::TStringList params;
    params.Add("USERNAME=sysdba");
    params.Add("PASSWORD=x");
    params.Add("ALIASHOSTNAME=localhost:demo");
    params.Add("ALIASNAME=demo");
    params.Add("DATABASENAME=" + database_);
    window_->answers.push_back(params);
    window_->FileOpenActionExecute();
  }

  // Logs in and opens the graves workspace with its F2 key.
  TQVMGWForm* OpenGraves() {
    LogIn();
    if (!window_->IsDatabaseConnected()) return nullptr;
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) return nullptr;
    QTest::keyClick(window_.get(), Qt::Key_F2);
    QApplication::processEvents();
    auto* graves = qobject_cast<TQVMGWForm*>(window_->TaskForm());
    QApplication::processEvents();
    return graves;
  }

  // Logs out and runs the exporter again; the embedded engine lets the file
  // go a moment after the last detach.
  std::string ExportAfterLogOut() {
    window_->FileCloseActionExecute();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testsupport::ProcessResult run;
    for (int attempt = 0; attempt < 20; ++attempt) {
      run = Export();
      if (run.exit_code == 0) break;
      QTest::qWait(250);
    }
    EXPECT_EQ(run.exit_code, 0) << run.output;
    return ReadWholeFile(script_);
  }

  static std::string Text(const QTableView& grid, int row, int column) {
    const QAbstractItemModel* model = grid.model();
    return model->data(model->index(row, column)).toString().toStdString();
  }

  zin::testing::PlatformSandbox sandbox_;
  testsupport::SecurityDatabaseLock security_lock_;
  zin::ScopedRecordingDialogs dialogs_;
  const std::string delete_confirmation_ = zin::GridDeleteConfirmation();
  const std::vector<zin::TFormClass> form_classes_ = zin::RegisteredFormClasses();
  fs::path folder_;
  std::string database_;
  fs::path script_;
  std::unique_ptr<zin::LoginStandIn<zin::TQVMainForm>> window_;
};

TEST_F(GravesWorkspaceEndToEndTest,
       AnOwnersNewAddressAndAGraveNoteAreSavedAndTheOwnerIsExportedNext) {
  // The first export is a full one and remembers its day.
  const testsupport::ProcessResult full = Export();
  ASSERT_EQ(full.exit_code, 0) << full.output;

  TQVMGWForm* graves = OpenGraves();
  ASSERT_NE(graves, nullptr) << "F2 opens the graves workspace. " << dialogs_->LastText();

  // Found by the quick search: Oak Hill, owner's last name.
  auto* quick = window_->findChild<TQVMGWQuickSearchForm*>();
  ASSERT_NE(quick, nullptr);
  Child<QComboBox>(*quick, "cbCemeteryName").setCurrentText("Oak Hill");
  Child<QLineEdit>(*quick, "edtContactName").setText("O'Brien");
  QTest::mouseClick(&Child<QPushButton>(*quick, "btnSearch"), Qt::LeftButton);
  int found = -1;
  for (int row = 0; row < graves->ZINListView().ItemCount() && found < 0; ++row) {
    if (Text(Child<QTableView>(*graves, "cxgvDisplay"), row, 1) == "OAKHILL-1-1-1") found = row;
  }
  ASSERT_GE(found, 0) << dialogs_->LastText();
  graves->ZINListView().SetSelectedItemIndex(found);
  graves->ViewClick(nullptr, TQVMGWForm::kGeneral);
  ASSERT_NE(graves->GraveRules(), nullptr);

  // Its general page lists the owner and the occupants.
  auto& owners = Child<QTableView>(*graves, "cxgvOwners");
  ASSERT_GE(owners.model()->rowCount(), 1);
  EXPECT_EQ(Text(owners, 0, 0), "O'Brien, Mr. Kevin");
  EXPECT_GE(Child<QTableView>(*graves, "cxgvOccupants").model()->rowCount(), 1);

  // The owner opens in the contacts workspace over the grave; its save
  // writes the stack and returns to the grave.
  emit owners.doubleClicked(owners.model()->index(0, 0));
  QApplication::processEvents();
  auto* contact = qobject_cast<TQVMCWForm*>(window_->TaskForm());
  ASSERT_NE(contact, nullptr) << dialogs_->LastText();
  Action(*contact, "actEdit").trigger();
  ASSERT_EQ(contact->Mode(), zin::TMode::mEditMode) << dialogs_->LastText();
  Child<QLineEdit>(*contact, "edtAddress1").setText("19 Walnut Street");
  Action(*contact, "actSave").trigger();
  QApplication::processEvents();
  ASSERT_EQ(window_->TaskForm(), graves) << dialogs_->LastText();
  EXPECT_EQ(TextOn(database_,
                   "select ADDRESS1 from QV_CONTACTS where LAST_NAME = 'O''Brien' and "
                   "FIRST_NAME = 'Kevin'"),
            "19 Walnut Street");

  // A note on the grave.
  graves->ViewClick(nullptr, TQVMGWForm::kGeneral);
  Action(*graves, "actEdit").trigger();
  ASSERT_EQ(graves->Mode(), zin::TMode::mEditMode) << dialogs_->LastText();
  graves->ViewClick(nullptr, TQVMGWForm::kNotes);
  auto& notes = Child<QTableView>(*graves, "cxgvGraveNotes");
  QFocusEvent enter(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(&notes, &enter);
  ASSERT_GE(notes.model()->rowCount(), 1);
  const int note_row = notes.model()->rowCount() - 1;
  notes.model()->setData(notes.model()->index(note_row, 0), "Headstone cleaned");
  Action(*graves, "actSave").trigger();
  ASSERT_EQ(graves->Mode(), zin::TMode::mViewMode) << dialogs_->LastText();
  EXPECT_EQ(TextOn(database_,
                   "select NOTE from QV_NOTES where NOTE = 'Headstone cleaned' and PLOT_ID = "
                   "(select PLOT_ID from CEMPLOT where CODE = 'OAK' and LEVEL2 = '0000000000001' "
                   "and LEVEL3 = '0000000000001' and LEVEL4 = '0000000000001')"),
            "Headstone cleaned");

  // A second edit, cancelled, puts the shown values back.
  graves->ViewClick(nullptr, TQVMGWForm::kCarePlan);
  auto& maker = Child<QLineEdit>(*graves, "edtMemmanufacturerStr");
  const QString shown = maker.text();
  Action(*graves, "actEdit").trigger();
  maker.setText("Basalt");
  Action(*graves, "actCancel").trigger();
  EXPECT_EQ(graves->Mode(), zin::TMode::mViewMode);
  EXPECT_EQ(maker.text(), shown);

  const std::string script = ExportAfterLogOut();
  EXPECT_EQ(script.find("truncate table "), std::string::npos) << "an incremental export";
  // The web copy keeps no addresses or notes: the changed owner travels as
  // his row, and nothing else of the demo's long-exported records does.
  EXPECT_NE(script.find("insert into qv_contacts (Contact_ID,Last_Name,First_Name"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("values (1,'O''Brien','Kevin',"), std::string::npos) << script;
  EXPECT_EQ(script.find("insert into cemocc "), std::string::npos) << script;
  EXPECT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
}

// A grave reserved for Rose Quennell, exported once in full, gets her
// daughter Nora as its first occupant through the new occupant form; then
// Rose, who has died, is assigned from the reserved list as the second.
TEST_F(GravesWorkspaceEndToEndTest,
       ANewOccupantAndAnAssignedReservedContactAreSavedAndExportedNext) {
  const std::string plot = TextOn(database_,
                                  "select first 1 PLOT_ID from CEMPLOT where CODE = 'OAK' and "
                                  "coalesce(OCCIDNBR, 0) = 0 and STATUSCODE = 3 order by PLOT_ID");
  ASSERT_NE(plot, "<no row>");
  ExecOn(database_,
         {"update CEMCF set SHOWRESERVEDGRAVESYN = 'y' where CODE = 'OAK'",
          "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME) "
          "values (gen_id(qv_contact_ids, 1), 'Quennell', 'Rose')",
          "insert into QV_PLOT_RESERVED_CONTACTS (QV_PLOT_RESERVED_ID, LEVEL1, LEVEL2, LEVEL3, "
          "LEVEL4, LEVEL5, CONTACT_ID) select gen_id(qv_plot_reserved_contact_ids, 1), LEVEL1, "
          "LEVEL2, LEVEL3, LEVEL4, LEVEL5, (select CONTACT_ID from QV_CONTACTS where LAST_NAME = "
          "'Quennell') from CEMPLOT where PLOT_ID = " +
              plot});
  const testsupport::ProcessResult full = Export();
  ASSERT_EQ(full.exit_code, 0) << full.output;

  // The person answers the form: a typed name, or the contact it was opened for.
  zin::SetModalFormRunner([](zin::TZinSecondaryForm& form) {
    auto* occupant = dynamic_cast<TQVNewOccupantRecordForm*>(&form);
    if (occupant == nullptr) return zin::mrCancel;
    occupant->btnOKClick();
    return form.ModalResult();
  });
  dialogs_->SetDefaultAnswer({zin::mrYes, false, {}});

  TQVMGWForm* graves = OpenGraves();
  ASSERT_NE(graves, nullptr) << dialogs_->LastText();
  auto* quick = window_->findChild<TQVMGWQuickSearchForm*>();
  ASSERT_NE(quick, nullptr);
  Child<QAction>(*quick, "miRsvdLName").trigger();
  Child<QLineEdit>(*quick, "edtContactName").setText("Quennell");
  QTest::mouseClick(&Child<QPushButton>(*quick, "btnSearch"), Qt::LeftButton);
  ASSERT_EQ(graves->ZINListView().ItemCount(), 1) << dialogs_->LastText();
  graves->ZINListView().SetSelectedItemIndex(0);
  graves->ViewClick(nullptr, TQVMGWForm::kGeneral);
  auto& reserved = Child<QTableView>(*graves, "cxgvQVPlotReservedContacts");
  ASSERT_EQ(reserved.model()->rowCount(), 1);
  EXPECT_EQ(Text(reserved, 0, 0), "Quennell, Rose");

  Action(*graves, "actEdit").trigger();
  ASSERT_EQ(graves->Mode(), zin::TMode::mEditMode) << dialogs_->LastText();
  // A name typed into a new row of the occupants grid opens the form.
  auto& occupants = Child<QTableView>(*graves, "cxgvOccupants");
  QAbstractItemModel& model = *occupants.model();
  const int row = model.rowCount();
  ASSERT_TRUE(model.insertRows(row, 1));
  const QModelIndex name = model.index(row, 0);
  occupants.setCurrentIndex(name);
  occupants.edit(name);
  auto* editor = qobject_cast<QComboBox*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setEditText("Nora Quennell");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Text(occupants, row, 0), "Quennell, Nora") << dialogs_->LastText();

  // Rose is assigned from the reserved list: her row leaves it.
  emit reserved.clicked(reserved.model()->index(0, 8));
  QApplication::processEvents();
  EXPECT_EQ(reserved.model()->rowCount(), 0) << dialogs_->LastText();
  Action(*graves, "actSave").trigger();
  ASSERT_EQ(graves->Mode(), zin::TMode::mViewMode) << dialogs_->LastText();

  const std::string occupancy =
      TextOn(database_, "select OCCIDNBR from CEMPLOT where PLOT_ID = " + plot);
  ASSERT_NE(occupancy, "0");
  EXPECT_EQ(TextOn(database_,
                   "select list(OCCFNAME || ' ' || OCCLEVEL, ', ') from (select OCCFNAME, OCCLEVEL "
                   "from CEMOCC where OCCCEMCODE = 'OAK' and OCCIDNBR = " +
                       occupancy + " order by OCCLEVEL)"),
            "Nora 1, Rose 2");
  EXPECT_EQ(TextOn(database_, "select DECEASED from QV_CONTACTS where LAST_NAME = 'Quennell'"),
            "Y");
  EXPECT_EQ(TextOn(database_, "select count(*) from QV_PLOT_RESERVED_CONTACTS"), "0");

  const std::string script = ExportAfterLogOut();
  EXPECT_EQ(script.find("truncate table "), std::string::npos) << "an incremental export";
  for (const char* text : {"'Quennell','Nora'", "'Quennell','Rose'"})
    EXPECT_NE(script.find(text), std::string::npos) << text << "\n" << script;
}

// The clerk searches with a short accented name, saves a filter under a name
// too long for the table and then a fitting one, and pages the address book
// sorted by city, where many contacts have none.
TEST_F(GravesWorkspaceEndToEndTest,
       ShortNamesAskFirstAnOverlongFilterNameIsRefusedAndContactsWithoutACityAreListed) {
  ExecOn(database_, {"update QV_CONTACTS set CITY = null where mod(CONTACT_ID, 2) = 0"});
  const std::string contacts = TextOn(database_, "select count(*) from QV_CONTACTS");

  TQVMGWForm* graves = OpenGraves();
  ASSERT_NE(graves, nullptr) << dialogs_->LastText();
  auto* quick = window_->findChild<TQVMGWQuickSearchForm*>();
  ASSERT_NE(quick, nullptr);
  // "Öz" is two characters: the clerk is asked first, and No searches nothing.
  auto& name = Child<QLineEdit>(*quick, "edtContactName");
  name.clear();
  QTest::keyClicks(&name, QString::fromUtf8("Öz"));
  dialogs_->Answer(zin::mrNo);
  QTest::mouseClick(&Child<QPushButton>(*quick, "btnSearch"), Qt::LeftButton);
  ASSERT_EQ(dialogs_->Count(), 1);
  EXPECT_EQ(dialogs_->LastText(),
            "Searching for a owner name with fewer than 3 characters could result in a long wait "
            "for the results to be found.  Do you want to continue with this search?");

  // Advanced: the filter dialog refuses a name of 61 characters and keeps a
  // fitting one.
  std::vector<std::string> said;
  zin::SetModalFormRunner([this, &said](zin::TZinSecondaryForm& form) {
    auto& filter_name = Child<zin::TIncCombo>(form, "cbFilter");
    auto& save = Child<QPushButton>(form, "btnSaveFilter");
    for (const QString& typed : {QString(61, 'x'), QString("Old section")}) {
      filter_name.setFocus();
      QTest::keyClick(&filter_name, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(&filter_name, typed);
      QTest::mouseClick(&save, Qt::LeftButton);
      said.push_back(dialogs_->LastText());
    }
    QTest::mouseClick(&Child<QPushButton>(form, "btnCancel"), Qt::LeftButton);
    return form.ModalResult();
  });
  QTest::mouseClick(&Child<QPushButton>(*quick, "btnAdvanced"), Qt::LeftButton);
  EXPECT_EQ(said, (std::vector<std::string>{
                      "A filter name can have at most 60 characters; this one has 61.  Please "
                      "enter a shorter name.",
                      "Filter was successfully saved."}));
  EXPECT_EQ(TextOn(database_, "select list(FILTER_NAME) from SY_RPT_FILTERS"), "Old section");

  // The address book sorted by city lists every contact, those without a
  // city first.
  QTest::keyClick(window_.get(), Qt::Key_F3);
  QApplication::processEvents();
  auto* book = qobject_cast<TQVMCWForm*>(window_->TaskForm());
  ASSERT_NE(book, nullptr) << dialogs_->LastText();
  auto& list = Child<QTableView>(*book, "lvDisplay");
  QHeaderView* header = list.horizontalHeader();
  int city = -1;
  for (int column = 0; column < list.model()->columnCount(); ++column) {
    if (list.model()->headerData(column, Qt::Horizontal).toString() == "City") city = column;
  }
  ASSERT_GE(city, 0);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(city) + 5, 5));
  EXPECT_EQ(book->OrderByPropertyName(), "CityUpper");
  EXPECT_EQ(Text(list, 0, city), "");
  int rows = book->ZINListView().ItemCount();
  for (int pages = 1; Action(*book, "actNextPage").isEnabled(); ++pages) {
    ASSERT_LT(pages, 100);
    Action(*book, "actNextPage").trigger();
    rows += book->ZINListView().ItemCount();
  }
  EXPECT_EQ(std::to_string(rows), contacts);
  EXPECT_EQ(dialogs_->Count(), 3) << dialogs_->LastText();
}

}  // namespace
}  // namespace cem
