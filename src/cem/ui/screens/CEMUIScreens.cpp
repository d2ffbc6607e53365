// The cemetery desktop's test window: the grave browse form over a database.
// `cem_ui_screens <output folder> <database>` renders the form (list and
// detail views) to PNG files; `cem_ui_screens --show <database>` opens it for
// a person to try. Both load the database's required-field rules. The
// rendering marks the memorial maker required and the material worth an
// alert, with a colour for each, in memory only: nothing is written to the
// database.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <cstring>
#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/QVRequiredAlerts.h"
#include "cem/ui/graves/CEMGraveBrowseFrm.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibexpress/ZinOwnerStore.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace {

// The form's action of that name, as a click reaches it.
QAction& Action(QObject& form, const char* name) { return *form.findChild<QAction*>(name); }

// A grave rule in the rule cache only.
void AddGraveRule(const char* property, const char* choice) {
  cem::TQVReqAlert rule;
  rule.FObjectID = 1;
  rule.FPropertyName = property;
  rule.FPropertyNameUpper = QString(property).toUpper().toStdString();
  rule.FPropertyAlias = property;
  rule.FRequiredChoice = choice;
  cem::QVReqAlerts().Add(rule);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  if (argc < 3) {
    std::fprintf(stderr, "usage: cem_ui_screens <output folder>|--show <database>\n");
    return 2;
  }
  const bool show = std::strcmp(argv[1], "--show") == 0;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  cem::TStorage& store = *cem::CemStorage();
  zin::OpenStoreAsOwner(store, argv[2]);
  cem::TQVComboObservers::GiveStore(&store);
  cem::QVReqAlerts().LoadData();
  if (!show) {
    AddGraveRule("Memmanufacturer", "y");
    AddGraveRule("Memmaterial", "a");
    // Red and dark orange, red in the low byte; the change stays in the
    // store's working cache and is discarded below.
    cem::CurrentOption()->SetRequiredBgColor(0x0000FF);
    cem::CurrentOption()->SetAlertBgColor(0x0066CC);
  }
  int result = 0;
  {
    cem::TCEMGraveBrowseForm form;
    form.resize(860, 620);
    if (show) {
      form.show();
      result = QApplication::exec();
    } else {
      zin::ScopedRecordingDialogs dialogs;
      QDir().mkpath(folder);
      form.show();
      bool ok = zin::screens::SaveWidget(form, folder, "grave-browse-list",
                                         zin::screens::Showing::AsItIs);
      Action(form, "actNextRecord").trigger();
      form.Rollout()->Collapse();
      ok &= zin::screens::SaveWidget(form, folder, "grave-browse-detail",
                                     zin::screens::Showing::AsItIs);
      Action(form, "actEdit").trigger();
      ok &= zin::screens::SaveWidget(form, folder, "grave-browse-editing",
                                     zin::screens::Showing::AsItIs);
      Action(form, "actCancel").trigger();
      result = ok ? 0 : 1;
    }
  }
  store.CancelUpdates();
  cem::QVReqAlerts().Clear();
  zin::UnloadDomainCatalogue();
  store.Close();
  return result;
}
