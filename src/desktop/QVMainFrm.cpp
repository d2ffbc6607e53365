#include "desktop/QVMainFrm.h"

#include <QAction>
#include <QMenuBar>
#include <QVBoxLayout>
#include <filesystem>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/QVRequiredAlerts.h"
#include "cem/ui/CEMEventPump.h"
#include "cem/ui/CEMGraveBrowseFrm.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinOptions.h"

namespace zin {

TQVMainForm::TQVMainForm(QWidget* parent) : TZINMainForm(parent) {
  setObjectName("QVMainForm");
  AppSchemaID = "cem";
  auto* panel = new QWidget(this);
  panel->setObjectName("FormPanel");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  setCentralWidget(panel);

  actTaskGraves = new QAction("&Graves", this);
  actTaskGraves->setObjectName("actTaskGraves");
  actTaskGraves->setStatusTip("Browse and edit the graves");
  actTaskGraves->setEnabled(false);
  connect(actTaskGraves, &QAction::triggered, this, [this] {
    try {
      ShowGraveBrowse();
    } catch (const std::exception& e) {
      HandleApplicationException(e);
    }
  });
  // Beside File and Edit, before Help.
  QMenu* tasks = new QMenu("&Tasks", this);
  tasks->setObjectName("TasksMenu");
  tasks->addAction(actTaskGraves);
  const QList<QAction*> menus = menuBar()->actions();
  menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.back(), tasks);
}

TQVMainForm::~TQVMainForm() {
  // The task form reads the store as it goes, so it goes first.
  delete FTaskForm.data();
}

QWidget* TQVMainForm::TaskForm() const { return FTaskForm.data(); }

void TQVMainForm::OpenDatabase(bool use_schema_manager) {
  // The schema script (cem.sql, which the build places beside the program) is
  // run only when it ships; a database made by scripts/make-database records
  // that it is already at the script's revision.
  const std::filesystem::path folder =
      std::filesystem::path(PlatformEnvironment::ProgramPath()).parent_path();
  const bool scripts = std::filesystem::exists(folder / (AppSchemaID + ".sql")) ||
                       (AppIniOpen() && AppIni().SectionExists(AppSchemaID + " Schema Manager"));
  TZINMainForm::OpenDatabase(use_schema_manager && scripts);
}

void TQVMainForm::DatabaseOpened() {
  if (!FCEMDataModule) FCEMDataModule = std::make_unique<cem::TCEMDataModule>();
  FCEMDataModule->AssignConnectionString(ParamsList());
}

void TQVMainForm::AfterFileOpen() {
  TZINMainForm::AfterFileOpen();
  try {
    FCEMDataModule->ConnectToData();
    cem::QVReqAlerts().LoadData();
    cem::TQVComboObservers::RegisterObservers();
    if (!FEventPump) FEventPump = std::make_unique<cem::TCEMEventPump>(*FCEMDataModule);
    FEventPump->Start();
  } catch (...) {
    CloseDatabase();
    throw;
  }
  actTaskGraves->setEnabled(true);
}

void TQVMainForm::CloseDatabase() {
  CloseCemeteryData();
  TZINMainForm::CloseDatabase();
}

void TQVMainForm::CloseDatabaseOnExit() {
  CloseCemeteryData();
  TZINMainForm::CloseDatabaseOnExit();
}

void TQVMainForm::CloseCemeteryData() {
  actTaskGraves->setEnabled(false);
  delete FTaskForm.data();
  if (!FCEMDataModule) return;
  if (FEventPump) FEventPump->Stop();
  cem::TQVComboObservers::UnregisterObservers();
  FCEMDataModule->CloseData();
  // Closing drops the store's working cache, changes not saved included.
  if (cem::TStorage* store = FCEMDataModule->Store(); store != nullptr && store->Active())
    store->Close();
  cem::QVReqAlerts().Clear();
}

void TQVMainForm::ShowGraveBrowse() {
  if (FTaskForm || !FCEMDataModule || FCEMDataModule->Store() == nullptr) return;
  SetMode(TMode::mViewMode);
  auto* form = new cem::TCEMGraveBrowseForm(centralWidget(), FCEMDataModule->Store());
  form->SetMainForm(this);
  centralWidget()->layout()->addWidget(form);
  FTaskForm = form;
  form->show();
}

}  // namespace zin
