// The prompt that asks whether a name typed into a lookup list should be
// added: "New Informant", "The informant name entered does not exist. ...".
// The design texts are templates: %1 is the kind of name, %2 the task form
// where more can be entered. OK answers mrOk, Cancel (or closing) mrCancel.
#pragma once

#include <memory>
#include <string>

#include "commons/ui/ZinSecondaryForm.h"

namespace Ui {
class QVNewNamePromptForm;
}  // namespace Ui

namespace zin {

class TQVNewNamePromptForm : public TQVSecondaryForm {
  Q_OBJECT

 public:
  explicit TQVNewNamePromptForm(QWidget* parent = nullptr);
  ~TQVNewNamePromptForm() override;

  // The label from its template with `add_type` in lower case and
  // `task_name`; the caption with `add_type`.
  void SetFormMessage(const std::string& add_type, const std::string& task_name);

 protected:
  void FormShow() override;

 private:
  std::unique_ptr<Ui::QVNewNamePromptForm> FUi;
  std::string FOldInstr;
  std::string FOldCap;
};

}  // namespace zin
