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
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/SysfieldModels.h"
#include "cem/ddl/SysfieldStore.h"
#include "cem/rules/CEMDesktopEntryClasses.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVUserFieldDefs.h"
#include "cem/rules/QVUserFieldsUnit.h"
#include "cem/ui/gallery/AssignGallery.h"
#include "cem/ui/gallery/DeedNotesGallery.h"
#include "cem/ui/gallery/FilterFormsGallery.h"
#include "cem/ui/gallery/GalleryStore.h"
#include "cem/ui/gallery/GraveFramesGallery.h"
#include "cem/ui/gallery/GravesWorkspaceGallery.h"
#include "cem/ui/gallery/ImagesGallery.h"
#include "cem/ui/gallery/LookupCombosGallery.h"
#include "cem/ui/gallery/MappingGallery.h"
#include "cem/ui/gallery/MassToolsGallery.h"
#include "cem/ui/gallery/NewOccupantGallery.h"
#include "cem/ui/gallery/OverviewGallery.h"
#include "cem/ui/gallery/PeopleWorkspacesGallery.h"
#include "cem/ui/gallery/QuickEntryGallery.h"
#include "cem/ui/lookup/QVComboCEMBrltp.h"
#include "cem/ui/lookup/QVComboCEMFaith.h"
#include "cem/ui/lookup/QVComboCemSType.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/lookup/QvComboQvRelationships.h"
#include "cem/ui/setup/QVNewEditUDFFrm.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinListBoxFilterFrame.h"
#include "commons/ui/gallery/ScreenshotFile.h"
#include "commons/utils/ZinStringsSql.h"

namespace {

using namespace cem;

// Both callers ignore the result, so an exception from OpenGalleryStore is the only failure that
// reaches them.
bool OpenStore(const std::string& database) {
  OpenGalleryStore(database);
  return true;
}

// A lookup combo with its caption in the lookup-lists picture.
zin::TIncCombo* AddLookup(QFormLayout* form, const char* caption, const char* name) {
  // The layout must already sit on a widget, which becomes the parent and owner of the combo.
  auto* combo = new zin::TIncCombo(form->parentWidget());
  combo->setObjectName(name);
  combo->setMinimumWidth(180);
  form->addRow(caption, combo);
  return combo;
}

// The lookup lists of the code tables as the filter and record forms show
// them: a status check-list filter with two statuses chosen, and the
// incremental and drop-down combos of a few code tables, one of them open.
bool RenderLookupLists(const QString& folder) {
  QWidget window;
  window.setObjectName("LookupLists");
  auto* layout = new QHBoxLayout(&window);
  auto* statuses = new QGroupBox("Grave status", &window);
  auto* status_layout = new QVBoxLayout(statuses);
  auto* frame = new zin::TZinListBoxFilterFrame(statuses);
  frame->setObjectName("StatusFilterFrame");
  frame->SetAllCaption("All Statuses");
  frame->SetSelectedCaption("Selected Statuses");
  status_layout->addWidget(frame);
  ComboCemStat().Configure(frame);
  frame->SetInitialStates();
  // The first and third statuses are chosen, which takes at least three in the list. The selection
  // is passed as quoted keys joined by a comma.
  if (frame->ListKeyValues().Count() > 2) {
    frame->SetSelectedKeyValues(zin::SqlQuote(frame->ListKeyValues()[0]) + "," +
                                zin::SqlQuote(frame->ListKeyValues()[2]));
  }
  layout->addWidget(statuses);

  auto* codes = new QGroupBox("Code tables", &window);
  auto* form = new QFormLayout(codes);
  zin::TIncCombo* status = AddLookup(form, "Status", "cbStatus");
  ComboCemStat().Configure(status);
  zin::TIncCombo* site_type = AddLookup(form, "Site type", "cbSiteType");
  ComboCemSType().Configure(site_type);
  zin::TIncCombo* faith = AddLookup(form, "Faith", "cbFaith");
  ComboCemFaith().Configure(faith);
  zin::TIncCombo* burial_type = AddLookup(form, "Burial type", "cbBurialType");
  ComboCemBrltp().Configure(burial_type);
  zin::TIncCombo* relationship = AddLookup(form, "Relationship", "cbRelationship");
  ComboQvRelationship().Configure(relationship, false);
  // The status combo is left out because it gets its second entry further down and is then
  // pictured with its list open.
  for (zin::TIncCombo* combo : {site_type, faith, burial_type, relationship}) {
    // An empty code table leaves its combo blank, since there is no first key to select.
    if (combo->Items().Count() > 0) combo->SetKeyValue(combo->KeyValues()[0]);
    combo->deselect();
  }
  auto* edit = new QComboBox(codes);
  edit->setObjectName("cxStatus");
  form->addRow("Status (edit)", edit);
  ComboCemStat().Configure(edit);
  if (edit->count() > 1) edit->setCurrentIndex(1);
  layout->addWidget(codes, 1);
  window.resize(560, 260);
  if (status->Items().Count() > 1) status->SetKeyValue(status->KeyValues()[1]);
  status->deselect();
  bool ok = zin::screens::SaveWidget(window, folder, "lookup-lists");

  // The status combo dropped down, as a person typing sees it.
  window.show();
  // Lets the window handle its show events before the list drops; the second call lets the opened
  // list do the same before it is grabbed.
  QApplication::processEvents();
  status->DropDown(zin::TDropDownState::dsUserAction);
  QApplication::processEvents();
  // Field and list are separate widgets, so each is grabbed alone and the two are put together in
  // one picture.
  const QPixmap top = status->grab();
  const QPixmap list = status->ListBox()->grab();
  // Leaves a one-pixel gap between the parts and one below: a field 24 high and a list 100 high
  // make a picture 126 high, with the list drawn from 25.
  QPixmap both(std::max(top.width(), list.width()) + 2, top.height() + list.height() + 2);
  both.fill(QApplication::palette().color(QPalette::Window));
  {
    // The inner block ends the painter before the pixmap is saved.
    QPainter painter(&both);
    painter.drawPixmap(0, 0, top);
    painter.drawPixmap(0, top.height() + 1, list);
  }
  // The second picture is written even if the first failed; the result is true only when both were
  // saved.
  ok &= zin::screens::SavePicture(both, folder, "lookup-status-dropped-down");
  window.hide();
  return ok;
}

// The dialog over a text field of the database, given a lookup rule and
// values in memory only; without a database it shows its empty state.
int RenderScreens(const QString& folder, const std::string& database) {
  QDir().mkpath(folder);
  // Declared before the rules and the form, which work on it through pointers, so that it is
  // destroyed after them.
  UserFieldDefinition definition;
  UserFieldDefsRules rules(&definition, *CemStorage());
  bool lookups = true;
  if (!database.empty()) {
    try {
      OpenStore(database);
      rules.Load(table_names::kCemplot, "UDA1");
      lookups = RenderLookupLists(folder);
    } catch (const std::exception& e) {
      // The error is printed and the run goes on, because the pictures that follow directly need
      // no open database.
      std::fprintf(stderr, "cem_ui_gallery: %s\n", e.what());
    }
  }
  // These values replace in memory whatever was loaded for UDA1, so the picture looks the same
  // with or without a database.
  definition.SetFieldAlias("Monument colour");
  definition.SetEntryRule("L");
  // Removes the values that came with the loaded field, leaving just the four samples in the list.
  definition.GetValues()->Clear();
  for (const char* value : {"Black granite", "Grey granite", "Red granite", "White marble"}) {
    definition.GetValues()->AddRow(value);
  }
  TQVNewEditUDFForm form;
  form.DefsFrame().SetRules(&rules);
  // SaveWidget stands first so that the dialog is drawn even when the lookup lists failed.
  bool ok = zin::screens::SaveWidget(form, folder, "udf-dialog") && lookups;
  ok &= RenderOverviewScreens(folder);
  ok &= RenderAssignScreens(folder);
  ok &= RenderMappingScreens(folder);
  // Active is checked as well because opening may have failed above, and these pictures read their
  // data from the store.
  if (!database.empty() && CemStorage()->Active()) {
    try {
      // Each call runs whatever the earlier ones returned, but an exception skips the remaining
      // pictures and makes the exit code 1.
      ok &= RenderLookupCombos(folder);
      ok &= RenderPeopleWorkspaces(folder);
      ok &= RenderDeedNotes(folder);
      ok &= RenderGraveFrames(folder);
      ok &= RenderGraveImages(folder);
      ok &= RenderGravesWorkspace(folder);
      ok &= RenderFilterForms(folder);
      ok &= RenderQuickEntry(folder);
      ok &= RenderNewOccupant(folder);
      ok &= RenderMassTools(folder);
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
  table->addItems({table_names::kCemplot, table_names::kCemdeed, table_names::kCemocc,
                   table_names::kQvContacts});
  auto* fields = new QListWidget(&window);
  auto* edit = new QPushButton("Edit UDF...", &window);
  layout->addWidget(table);
  layout->addWidget(fields);
  layout->addWidget(edit);
  // Captures the local widgets and the store by reference, which holds because exec returns before
  // any of them is destroyed.
  const auto reload = [&] {
    fields->clear();
    TSysfield* rows = TSysfield_ByCreateFirstPage(
        store, kAllRows, "TABLENAME = " + zin::SqlQuote(table->currentText().toStdString()),
        "FIELDNAME");
    // A null result is treated like an empty one and leaves the list empty.
    for (int i = 0; rows && i < rows->Count(); ++i) {
      // The field name has to come first, followed by blanks, because the edit handler cuts it
      // back out of this text.
      fields->addItem(QString::fromStdString(rows->GetItem(i)->GetFieldname() + "  " +
                                             rows->GetItem(i)->GetFieldalias()));
    }
  };
  // Connected after the tables were added, so filling the combo triggers no reload; the first list
  // comes from the explicit call below.
  QObject::connect(table, &QComboBox::currentIndexChanged, &window, reload);
  QObject::connect(edit, &QPushButton::clicked, &window, zin::GuardedSlot([&] {
                     // Without a chosen field the button does nothing.
                     if (!fields->currentItem()) return;
                     // Takes the text before the first blank: "UDA1  Monument colour" gives UDA1.
                     // This relies on field names containing no blanks.
                     const std::string field =
                         fields->currentItem()->text().section(' ', 0, 0).toStdString();
                     TUDFOptions options(table->currentText().toStdString(), field);
                     // The list is read again only when the dialog returns true, so that a changed
                     // alias shows up.
                     if (EditUserDefinedField(options)) reload();
                   }));
  reload();
  window.resize(320, 360);
  window.show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  // Must exist before the first widget is created, in either mode.
  QApplication app(argc, argv);
  // Fusion is drawn by Qt itself, so the pictures don't take on the native look of the platform.
  QApplication::setStyle("Fusion");
  // Window mode needs the switch and a database. In the other mode both arguments are optional:
  // with none, the pictures go to "screens" and those that need a database are left out.
  if (argc > 2 && QString(argv[1]) == "--window") return RunTestWindow(argv[2]);
  return RenderScreens(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("screens"),
                       argc > 2 ? argv[2] : "");
}
