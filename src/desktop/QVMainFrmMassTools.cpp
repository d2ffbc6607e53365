// The main window's side of the tools that change many graves at once: the
// mass edit's entry point and rights, what the tools ask of the window, and
// the archive service the mass edit backs the database up with.
#include <QApplication>

#include "cem/rules/CEMAppContext.h"
#include "cem/ui/masstools/QVMGWMassEditToolFrm.h"
#include "cem/ui/masstools/QVMGWMassEditUnit.h"
#include "commons/admin/ZinKestalMetadataBackupFrm.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/ui/ZinBackgroundWork.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinForms.h"
#include "desktop/QVMainFrm.h"
#include "rtl/FormatSettings.h"

namespace zin {

namespace {

// Keeps no data of its own: questions about archives go to the archive service, questions about
// aliases to the alias service. The main window makes one on first request and keeps it.
class MassEditArchives : public cem::IQVMassEditBackup {
 public:
  std::string LastBackupText(const std::string& alias) override {
    auto& archives = meta::DbArchiveService();
    const meta::TZinDbArchive* latest = nullptr;
    for (int i = 0; i < archives.Archives().Count(); ++i) {
      const meta::TZinDbArchive* archive = archives.Archives().Items(i);
      if (archive->AliasName != alias) continue;
      // Looks through the whole list, so its order does not matter. Of two equal stamps the one
      // met first stays, because the comparison is strict.
      if (latest == nullptr || archive->ArchiveStamp > latest->ArchiveStamp) latest = archive;
    }
    return latest != nullptr ? rtl::DateTimeToStr(latest->ArchiveStamp) : "<Never>";
  }
  std::string AliasPath(const std::string& alias) override {
    return meta::DbAliasService().AliasPath(alias);
  }
  std::string DefaultBackupFile(const std::string& alias) override {
    return meta::DbArchiveService().DefaultBackupFile(alias, "");
  }
  void StartBackup(QObject* context, const std::string& alias, const std::string& comment,
                   const std::string& file, std::function<void()> done) override {
    {
      HourglassCursor hourglass;
      // The archive service takes the alias service's current server before the background work
      // starts. The hourglass covers this step alone, since the block ends before the backup
      // begins.
      meta::DbArchiveService().SetServerName(meta::DbAliasService().ServerName());
    }
    // The texts are captured by value because the work may outlast this call and the caller's
    // strings. `done` runs after success and failure alike.
    RunInBackground(
        context,
        [alias, comment, file] { meta::DbArchiveService().BackupAlias(alias, comment, file); },
        // A failed backup records no archive, which BackupOK then reports.
        [done = std::move(done)](std::exception_ptr) { done(); });
  }
  std::optional<double> RecordedArchive(const std::string& alias,
                                        const std::string& file) override {
    // No record gives an empty optional, which the caller can tell from a real stamp.
    if (const meta::TZinDbArchive* archive = FindRecordedArchive(alias, file))
      return archive->ArchiveStamp;
    return std::nullopt;
  }
};

}  // namespace

// Edit and add map to their namesakes; whatever other mode the window is in reaches the tool as
// view mode.
cem::TMode TQVMainForm::ToolHostMode() const {
  switch (FMode) {
    case TMode::mEditMode:
      return cem::TMode::mEditMode;
    case TMode::mAddMode:
      return cem::TMode::mAddMode;
    default:
      return cem::TMode::mViewMode;
  }
}

void TQVMainForm::ToolHostReload(bool invalidate_view) {
  if (invalidate_view)
    ReloadAfterToolWindowUpdateWithInvalidate(false);
  else
    ReloadAfterToolWindowUpdate(false);
}

// Made on the first call and reused after that. The window keeps ownership, so a caller must not
// free the pointer.
cem::IQVMassEditBackup* TQVMainForm::ToolHostBackup() {
  if (!FMassEditBackup) FMassEditBackup = std::make_unique<MassEditArchives>();
  return FMassEditBackup.get();
}

cem::TStorage& TQVMainForm::ToolHostStore() { return Context()->Store(); }

// Rights are asked before anything is saved or built, so a refusal leaves the window as it was.
void TQVMainForm::ShowMassEditToolForm(const std::vector<int>& plot_ids) {
  if (!cem::TQVMGWMassEditToolForm::Permits()) {
    ShowMessageDialog("You do not have the rights needed to use the mass edit tool.",
                      TMsgDlgType::mtInformation, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    return;
  }
  // Runs before the form is built and given its plots, so the window's save step is over when the
  // tool starts.
  SaveBeforeToolWindowOpen();
  bool accepted = false;
  {
    std::unique_ptr<cem::TQVMGWMassEditToolForm> form;
    {
      HourglassCursor hourglass;
      form = std::make_unique<cem::TQVMGWMassEditToolForm>(this);
      form->SetPlotIDs(plot_ids);
    }
    // A form that refused during set-up is not shown, and `accepted` stays false. The block then
    // frees the form before the window refreshes.
    if (!form->Refused()) accepted = form->exec() == QDialog::Accepted;
  }
  if (accepted) FormUpdateUIActionExecute();
  // Runs after a cancelled or refused form too, while the refresh above needs an accepted one.
  UpdateMainActions();
}

}  // namespace zin
