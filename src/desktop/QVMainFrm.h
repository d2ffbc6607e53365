// The cemetery program's main window, over the framework's main window.
//
// After the log-in it opens the cemetery data store on the same database
// through the cemetery data module (one per window, made at the first log-in)
// and loads the required-field rules, and registers the lookup lists for
// their tables' database events, which it passes on between the person's
// actions; the log-out unregisters the lists, releases the task form and
// closes the store again. Until the workspace exists, its one task is the
// grave browse form (Tasks > Graves), hosted in the window and handed the
// window as its context. UI thread only.
#pragma once

#include <QPointer>
#include <memory>

#include "commons/admin/ZINMainFrm.h"

namespace cem {
class TCEMDataModule;
class TCEMEventPump;
class TCEMGraveBrowseForm;
}  // namespace cem

namespace zin {

class TQVMainForm : public TZINMainForm {
  Q_OBJECT

 public:
  explicit TQVMainForm(QWidget* parent = nullptr);
  ~TQVMainForm() override;
  TQVMainForm(const TQVMainForm&) = delete;
  TQVMainForm& operator=(const TQVMainForm&) = delete;

  // The task form shown in the window, or nullptr.
  QWidget* TaskForm() const;

 protected:
  void OpenDatabase(bool use_schema_manager) override;
  void DatabaseOpened() override;
  void AfterFileOpen() override;
  void CloseDatabase() override;
  void CloseDatabaseOnExit() override;

 private:
  void ShowGraveBrowse();
  // Releases the task form and closes the store (the log-out's cemetery half).
  void CloseCemeteryData();

  // Opens the grave browse form (Tasks > Graves); enabled while a database is
  // open. The Tasks menu is the cemetery's own, added beside the framework's.
  QAction* actTaskGraves;
  std::unique_ptr<cem::TCEMDataModule> FCEMDataModule;
  std::unique_ptr<cem::TCEMEventPump> FEventPump;
  QPointer<cem::TCEMGraveBrowseForm> FTaskForm;
};

}  // namespace zin
