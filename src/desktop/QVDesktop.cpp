// The desktop program: QVDesktop [database]. It opens the option files,
// installs the cemetery exception handler, shows the main window and starts
// the log-in. A database given on the command line (a file path, or a server
// name "host:path" or "host/port:path") is opened when the log-in names no
// registered database. On a machine with no metadata database it makes one
// first. "QVDesktop --check-install" checks the installation instead and
// ends (QVInstallCheck.h).
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "cem/gis/QVEsriGeoDBUpdater.h"
#include "cem/gis/map/QVMapPicture.h"
#include "cem/gis/map/QvEsriMapFrm.h"
#include "cem/reports/QVRptMapPicture.h"
#include "cem/reports/QVRptReportUtils.h"
#include "cem/rules/CEMAppContext.h"
#include "cem/rules/CEMDatabaseNames.h"
#include "cem/rules/qvEsriUserOptionsBusinessRules.h"
#include "cem/ui/graves/QVMGWFrm.h"
#include "cem/ui/webgis/QVGisMapInstall.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "desktop/QVDesktopStartup.h"
#include "desktop/QVInstallCheck.h"
#include "desktop/QVMainFrm.h"
#include "desktop/QuitSignalNotifier.h"

namespace {

using namespace zin;

// Every exception that leaves an event handler ends at the exception handler.
class TZinApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      HandleApplicationException(e);
    } catch (...) {
      HandleApplicationException(rtl::Exception("An unknown error occurred."));
    }
    return false;
  }
};

// A file path from the command line is made absolute, so that it still names
// the same file whatever folder the program later works in; a server name is
// the server's to resolve and passes unchanged. A name the access layer
// refuses passes unchanged too: the log-in then says why it cannot be used.
std::string CommandLineDatabase(const std::string& argument) {
  if (!cem::NamesLocalDatabaseFile(argument)) return argument;
  return std::filesystem::absolute(argument).string();
}

}  // namespace

int main(int argc, char** argv) {
  cem::PrepareWebGisBeforeApplication();
  TZinApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  QApplication::setApplicationName("QVDesktop");
  QApplication::setApplicationDisplayName("Cemetery Records");
  if (argc == 2 && std::strcmp(argv[1], "--check-install") == 0) {
    return CheckInstallation(std::cout);
  }
  // Option files, forms, reports, scanner, exception handler, metadata
  // database: what the workflow tests start the same way.
  DesktopStartup startup;
  // The graves workspace's map: the GIS map when the user's options turn it
  // on, else the web GIS when one is set up.
  // The update-queue poller tells the map view of each grave it wrote into
  // the map, so that grave redraws in its new colours. The data module makes
  // a new poller at every connect: each is linked as it is made, and tells
  // whichever map view is open then.
  static QPointer<cem::TQvEsriMapForm> redrawn_map;
  cem::TQVUpdateQueuePoller::SetCreatedHook([](cem::TQVUpdateQueuePoller& poller) {
    poller.SetFormNotify(
        [](std::int32_t geo_id) {
          if (redrawn_map) redrawn_map->HandlePlotUpdate(geo_id);
        },
        true);
  });
  cem::InstallWebGisMapView();
  int result = 0;
  {
    TQVMainForm form;
    // The map views and the report's map pictures read the window's store.
    cem::TStorage& store = form.Context()->Store();
    cem::TQVMGWForm::SetMapViewFactory(
        [&store](QWidget* parent, cem::IMappingHost& host, cem::TQVMGWForm::TPickedGraves picked) {
          QWidget* view = cem::CreateQvEsriMapView(store, parent, host, std::move(picked));
          if (auto* map = dynamic_cast<cem::TQvEsriMapForm*>(view)) redrawn_map = map;
          return view;
        });
    // The graves report prints the map picture of the grave when the GIS map
    // is in use.
    cem::reports::SetMapPictureMaker([&store](const cem::reports::TMapPictureRequest& request) {
      if (!cem::EsriUserOptions().UseESRI()) return std::string();
      return cem::ExportMapToJpgFile(store, request.Code, request.GeoID, request.DefinitionQuery,
                                     request.Width, request.Height, request.ArrowCharacter,
                                     request.Rotation);
    });
    if (argc > 1) form.SetStartupDatabase(CommandLineDatabase(argv[1]));
    // Termination and interrupt end the program as File > Exit does, rather
    // than leaving it to the database client library, which would only shut
    // the connection down under the open window.
    QuitSignalNotifier quit_signals([&form](int) { form.ExitOnSignal(); });
    form.show();
    QTimer::singleShot(0, &form, [&form] { form.TriggerFileOpen(); });
    result = app.exec();
  }
  return result;
}
