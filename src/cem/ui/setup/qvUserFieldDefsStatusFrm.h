// The progress window of a rename of drop-down values: which value is being
// replaced by which, with a busy bar while it is shown.
#pragma once

#include <memory>
#include <string>

#include "commons/ui/ZinSecondaryForm.h"

namespace Ui {
class qvUserFieldDefsStatusForm;
}  // namespace Ui

namespace cem {

class TqvUserFieldDefsStatusForm : public zin::TQVSecondaryForm {
  Q_OBJECT

 public:
  explicit TqvUserFieldDefsStatusForm(QWidget* parent = nullptr);
  ~TqvUserFieldDefsStatusForm() override;

  // Shows the two values, brings the window forward and lets it paint.
  void setStatusMessage(const std::string& old_value, const std::string& new_value);
  std::string OldValue() const;
  std::string NewValue() const;

 private:
  std::unique_ptr<Ui::qvUserFieldDefsStatusForm> FUi;
};

}  // namespace cem
