/*
 * Renders three preference panels to pictures from made-up data. Report files are written to a
 * temporary folder, the panel services and the user options service are pointed at sample values,
 * and only then is each panel built, filled where needed and saved. The services and the user
 * options are process-wide settings, so the user service is put back and the panel services are
 * reset to empty ones after the last panel is gone.
 */
#include "desktop/screens/ReportPreferenceScreens.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>

#include "commons/admin/ZinPrefsReportEmailFrm.h"
#include "commons/admin/ZinReportPanelServices.h"
#include "commons/admin/ZinReportPreferencesFrm.h"
#include "commons/admin/ZinSysPrefReportCopyFrm.h"
#include "commons/ui/gallery/ScreenshotFile.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinOptionsMemIni.h"
#include "commons/utils/ZinStringsScramble.h"

namespace zin::screens {
namespace {

// Both overrides are empty, so loading brings in no sections and an update writes nothing; values
// live only as long as the object.
class MemOptions : public TZINMemIniFile {
 public:
  void LoadSections() override {}
  void UpdateFile() override {}
};

// Owns the ini object, so a reference from GetINI is valid only while the service lives.
class MemOptionsService : public TZinINIOptionsService {
 public:
  MemOptionsService() : ini_(TZINMemIniFile::Create<MemOptions>()) {}
  TCustomIniFile& GetINI() override { return *ini_; }

 private:
  std::unique_ptr<MemOptions> ini_;
};

template <class T>
T& Control(QObject& form, const char* name) {
  T* control = form.findChild<T*>(QString::fromUtf8(name));
  // qFatal ends the program, so the dereference below is never reached with a null pointer.
  if (!control) qFatal("%s has no control %s", qPrintable(form.objectName()), name);
  return *control;
}

}  // namespace

bool SaveReportPreferenceScreens(const QString& folder) {
  // The folder and its files are deleted when this goes out of scope, at the end of the function.
  QTemporaryDir templates;
  const std::string reports = templates.path().toStdString();
  for (const char* file : {"standard/Graves/Deed.rtm", "standard/Graves/Plot Map.rtm",
                           "standard/Graves/Care Plan Summary.rtm", "standard/Letters/Welcome.rtm",
                           "custom/Graves/Memorial Order.rtm"}) {
    // An ofstream does not create folders, so the parent comes first; a folder that already
    // exists, as for the second Graves report, is no error.
    std::filesystem::create_directories(std::filesystem::path(reports + "/" + file).parent_path());
    std::ofstream(reports + "/" + file) << "object Report: TppReport\nend\n";
  }
  TReportPanelServices services;
  // The lambdas hold their own copies of the path, so they do not depend on the local string.
  services.reports_root_folder = [reports] { return reports; };
  services.custom_reports_folder = [reports] { return reports + "/custom"; };
  SetReportPanelServices(services);
  TKestalIniFile& app = AppIni();
  // The four lists are parallel, split by "&": the second entries together describe Primary Tasks,
  // with key MainTasks, 0 for more than one and 1 for the printer. The keys name the sections
  // filled below.
  app.WriteString("ReportPreferences", "TaskListTypeItems",
                  "Forms and Report Buttons&Primary Tasks");
  app.WriteString("ReportPreferences", "TaskListTypeKeyVals", "FormTasks&MainTasks");
  app.WriteString("ReportPreferences", "TaskListTypeAllowMoreThanOne", "1&0");
  app.WriteString("ReportPreferences", "TaskListTypeShowToPrinter", "1&1");
  app.WriteString("FormTasks", "1", "Graves&Graves");
  app.WriteString("MainTasks", "1", "Welcome Letter&NOFORM");

  const auto user = std::make_shared<MemOptionsService>();
  TCustomIniFile& options = user->GetINI();
  options.WriteString("Graves", "Reports1", "standard/Graves/Deed.rtm");
  options.WriteString("Graves", "Reports2", "standard/Graves/Plot Map.rtm");
  options.WriteString("RTMEmailSettings", "HostServer", "mail.example.org");
  options.WriteString("RTMEmailSettings", "Username", "office@example.org");
  options.WriteString("RTMEmailSettings", "Password", ScrambleSetting("sample"));
  options.WriteInteger("RTMEmailSettings", "PortNumber", 587);
  options.WriteBool("RTMEmailSettings", "UseTLS", true);
  // Kept so that the service in use before can be put back at the end.
  const auto old_user = UserINIOptionsService();
  SetUserINIOptionsService(user);

  bool ok = true;
  {
    TZinReportPreferencesPanelForm panel;
    panel.resize(472, 364);
    // The &= does not short-circuit, so the later panels are still saved after one fails, and the
    // result stays false.
    ok &= SaveWidget(panel, folder, "preferences-report-choice");
  }
  {
    TZinPrefsReportEmailForm panel;
    panel.resize(420, 340);
    ok &= SaveWidget(panel, folder, "preferences-report-email");
  }
  {
    TZinSysPrefReportCopyForm panel;
    Control<QLineEdit>(panel, "cbCopyFromUserName").setText("ann");
    Control<QLineEdit>(panel, "cbCopyToUserName").setText("bob");
    auto& from = Control<QTreeWidget>(panel, "lvCopyFromUserReports");
    // The tree given as parent owns the item and deletes it.
    new QTreeWidgetItem(&from, {"Graves", "Deed"});
    new QTreeWidgetItem(&from, {"Graves", "Plot Map"});
    new QTreeWidgetItem(&from, {"Welcome Letter", "Welcome"});
    new QTreeWidgetItem(&Control<QTreeWidget>(panel, "lvCopyToUserReports"),
                        QStringList{"Graves", "Deed"});
    ok &= SaveWidget(panel, folder, "preferences-report-copy");
  }
  SetUserINIOptionsService(old_user);
  SetReportPanelServices({});
  return ok;
}

}  // namespace zin::screens
