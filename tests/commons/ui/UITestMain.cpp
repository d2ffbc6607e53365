// One QApplication for every test of a desktop program; the tests run on the
// offscreen platform, so no display is needed. Besides the checks every test
// program has (support/state/StateChecks.h), a test must leave the desktop
// framework's process-wide state and the application's windows as it found
// them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "commons/ui/ZINGridDateFrm.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinDialogService.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "support/state/StateChecks.h"
#include "support/state/StateDescriptions.h"

namespace {

std::string DescribeTopLevelWidgets() {
  std::vector<std::string> widgets;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    widgets.push_back(std::string(widget->metaObject()->className()) + " '" +
                      widget->objectName().toStdString() + "'" +
                      (widget->isVisible() ? " shown" : ""));
  }
  std::sort(widgets.begin(), widgets.end());
  std::string text = "{";
  for (const std::string& widget : widgets) text += widget + "; ";
  return text + "}";
}

std::string DescribeCursors() {
  const QCursor* override_cursor = QApplication::overrideCursor();
  return "stack depth " + std::to_string(zin::CursorStackDepth()) + ", override " +
         (override_cursor != nullptr ? std::to_string(override_cursor->shape()) : "none");
}

void RegisterDesktopStateChecks() {
  using testsupport::DescribeAddress;
  using testsupport::RegisterStateCheck;
  RegisterStateCheck("ui dialog service",
                     [] { return DescribeAddress(&zin::InstalledDialogService()); });
  RegisterStateCheck("ui application exception handler",
                     [] { return DescribeAddress(zin::ApplicationExceptionHandler()); });
  RegisterStateCheck("ui grid dialog runner", [] {
    return testsupport::DescribeInstalledCallback<zin::TGridDialogRunner>(
        &zin::SetGridDialogRunner);
  });
  RegisterStateCheck("ui grid delete confirmation", &zin::GridDeleteConfirmation);
  RegisterStateCheck("ui cursors", DescribeCursors);
  RegisterStateCheck("Qt top-level widgets", DescribeTopLevelWidgets);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  ::testing::InitGoogleTest(&argc, argv);
  RegisterDesktopStateChecks();
  testsupport::InstallStateChecks();
  return RUN_ALL_TESTS();
}
