// The panel that embeds a form: the form loses its frame, fills the panel's
// contents and follows its size. Changing the form asks `OnFormChanging`
// first (which may refuse) and tells `OnFormChanged` afterwards; the old form
// is hidden, not freed. Exceptions of either handler go to the application's
// exception handler and never leave the change. The desktop's window updates
// are locked while the forms change.
#pragma once

#include <QFrame>
#include <QPointer>
#include <functional>

namespace zin {

class TZinFormPanel;

using TZinFormPanelFormChanging = std::function<void(TZinFormPanel* sender, QWidget* old_form,
                                                     QWidget* new_form, bool& allow_change)>;
using TZinFormPanelFormChanged =
    std::function<void(TZinFormPanel* sender, QWidget* old_form, QWidget* new_form)>;

class TZinFormPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TZinFormPanel(QWidget* parent = nullptr);

  QWidget* Form() const { return FForm; }
  void SetForm(QWidget* form);
  void SetOnFormChanging(TZinFormPanelFormChanging handler) {
    FOnFormChanging = std::move(handler);
  }
  void SetOnFormChanged(TZinFormPanelFormChanged handler) { FOnFormChanged = std::move(handler); }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void PlaceForm();

  QPointer<QWidget> FForm;
  TZinFormPanelFormChanging FOnFormChanging;
  TZinFormPanelFormChanged FOnFormChanged;
};

}  // namespace zin
