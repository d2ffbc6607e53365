// The welcome dialog: greets the person with the application's name and
// offers to create a new database or open an existing one (the main window
// acts on the choice). Whether it shows at start-up is the user's setting
// [Startup] ShowWelcome. UI thread only.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zin {

class TZinWelcome3Form : public QDialog {
  Q_OBJECT

 public:
  explicit TZinWelcome3Form(QWidget* parent = nullptr);

  // The user's show-at-start-up setting; an older [Welcome] ShowAtStartup is
  // moved to it first.
  static bool ShowAtStartup();
  void ShowAtStartupCheckBoxClick();

  QLabel* WelcomeAppLabel;
  QRadioButton* CreateNewRadioButton;
  QRadioButton* OpenExistingRadioButton;
  QCheckBox* ShowAtStartupCheckBox;
  QPushButton* FinishButton;
  QPushButton* CancelButton;
};

}  // namespace zin
