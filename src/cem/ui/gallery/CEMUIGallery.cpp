// The cemetery desktop's forms outside the desktop shell.
//
//   cem_ui_gallery <output folder> [<database>]
//                                       renders the forms, filled with sample
//                                       data, to PNG files (scripts/screens);
//                                       nothing is written to the database
//   cem_ui_gallery --window <database>  opens a small test window on a
//                                       database: the user-defined fields of
//                                       a table, each opened in its dialog
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/SysfieldModels.h"
#include "cem/ddl/SysfieldStore.h"
#include "cem/rules/CEMDesktopEntryClasses.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVUserFieldDefs.h"
#include "cem/rules/QVUserFieldsUnit.h"
#include "cem/ui/QVNewEditUDFFrm.h"
#include "cem/ui/gallery/LookupCombosGallery.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/gallery/ScreenshotFile.h"
#include "commons/utils/ZinStringsSql.h"

namespace {

using namespace cem;

bool OpenStore(const std::string& database) {
  TStorage& store = *CemStorage();
  SetDesktopEntryClasses(store);
  store.Database().SetDatabaseName(database);
  store.Database().Params().Add("user_name=SYSDBA");
  store.Open();
  zin::LoadDomainCatalogue(store.Database());
  return true;
}

// The dialog over a text field of the database, given a lookup rule and
// values in memory only; without a database it shows its empty state.
int RenderScreens(const QString& folder, const std::string& database) {
  QDir().mkpath(folder);
  UserFieldDefinition definition;
  UserFieldDefsRules rules(&definition);
  if (!database.empty()) {
    try {
      OpenStore(database);
      rules.Load("CEMPLOT", "UDA1");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cem_ui_gallery: %s\n", e.what());
    }
  }
  definition.SetFieldAlias("Monument colour");
  definition.SetEntryRule("L");
  definition.GetValues()->Clear();
  for (const char* value : {"Black granite", "Grey granite", "Red granite", "White marble"}) {
    definition.GetValues()->AddRow(value);
  }
  TQVNewEditUDFForm form;
  form.DefsFrame().SetRules(&rules);
  bool ok = zin::screens::SaveWidget(form, folder, "udf-dialog");
  if (!database.empty() && CemStorage()->Database().Connected()) {
    try {
      ok &= RenderLookupCombos(folder);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cem_ui_gallery: %s\n", e.what());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

// Lists the fields of a table; "Edit UDF..." opens the chosen one.
int RunTestWindow(const std::string& database) {
  OpenStore(database);
  TStorage& store = *CemStorage();
  QWidget window;
  window.setWindowTitle("User-defined fields");
  auto* layout = new QVBoxLayout(&window);
  auto* table = new QComboBox(&window);
  table->addItems({"CEMPLOT", "CEMDEED", "CEMOCC", "QV_CONTACTS"});
  auto* fields = new QListWidget(&window);
  auto* edit = new QPushButton("Edit UDF...", &window);
  layout->addWidget(table);
  layout->addWidget(fields);
  layout->addWidget(edit);
  const auto reload = [&] {
    fields->clear();
    TSysfield* rows = TSysfield_ByCreateFirstPage(
        store, kAllRows, "TABLENAME = " + zin::SqlQuote(table->currentText().toStdString()),
        "FIELDNAME");
    for (int i = 0; rows && i < rows->Count(); ++i) {
      fields->addItem(QString::fromStdString(rows->GetItem(i)->GetFieldname() + "  " +
                                             rows->GetItem(i)->GetFieldalias()));
    }
  };
  QObject::connect(table, &QComboBox::currentIndexChanged, &window, reload);
  QObject::connect(edit, &QPushButton::clicked, &window, zin::GuardedSlot([&] {
                     if (!fields->currentItem()) return;
                     const std::string field =
                         fields->currentItem()->text().section(' ', 0, 0).toStdString();
                     TUDFOptions options(table->currentText().toStdString(), field);
                     if (EditUserDefinedField(options)) reload();
                   }));
  reload();
  window.resize(320, 360);
  window.show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  if (argc > 2 && QString(argv[1]) == "--window") return RunTestWindow(argv[2]);
  return RenderScreens(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("screens"),
                       argc > 2 ? argv[2] : "");
}
