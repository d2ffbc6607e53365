// The welcome dialog: greets the person with the application's name and
// offers to create a new database or open an existing one (the main window
// acts on the choice). Whether it shows at start-up is the user's setting
// [Startup] ShowWelcome. UI thread only.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class ZinWelcome3Form;
}  // namespace Ui

namespace zin {

class TZinWelcome3Form : public QDialog {
  Q_OBJECT

 public:
  explicit TZinWelcome3Form(QWidget* parent = nullptr);
  ~TZinWelcome3Form() override;

  // The user's show-at-start-up setting; an older [Welcome] ShowAtStartup is
  // moved to it first.
  static bool ShowAtStartup();
  void ShowAtStartupCheckBoxClick();

  // What the person chose: a new database or an existing one.
  bool CreateNewChosen() const;
  bool OpenExistingChosen() const;

 private:
  std::unique_ptr<Ui::ZinWelcome3Form> FUi;
};

}  // namespace zin
