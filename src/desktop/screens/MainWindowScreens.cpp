#include "desktop/screens/MainWindowScreens.h"

#include <QLabel>
#include <QListWidget>

#include "commons/ui/gallery/ScreenshotFile.h"
#include "desktop/QVMainFrm.h"

namespace zin::screens {

namespace {

template <class T>
T& Control(QObject& form, const char* name) {
  T* control = form.findChild<T*>(QString::fromUtf8(name));
  if (!control) qFatal("%s has no control %s", qPrintable(form.objectName()), name);
  return *control;
}

}  // namespace

bool SaveMainWindowScreens(const QString& folder) {
  TQVMainForm window;
  window.resize(1024, 740);
  // Without a database no rights are known, so the lists are filled as the
  // shipped primary tasks give them to a user who holds every right.
  Control<QListWidget>(window, "lbTasks").addItems({"Graves", "Contacts", "Occupants"});
  Control<QListWidget>(window, "lbTaskShortCuts").addItems({"F2", "F3", "F4"});
  Control<QListWidget>(window, "lbTasks").setEnabled(true);
  Control<QListWidget>(window, "lbTaskShortCuts").setEnabled(true);
  window.LoadRelatedItems("TQVMGWForm");
  Control<QLabel>(window, "StatusPanel2").setText("SYSDBA");
  return SaveWidget(window, folder, "main-window");
}

}  // namespace zin::screens
