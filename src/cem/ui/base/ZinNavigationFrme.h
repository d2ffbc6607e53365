// Six buttons for record and page navigation (first, prior page, prior,
// next, next page, last), switched on and off together. The buttons do
// nothing of their own: the hosting form connects their `clicked` signals
// (found by object name, or through `Button`) to its own actions. UI thread
// only.
#pragma once

#include <QFrame>
#include <memory>

class QToolButton;

namespace Ui {
class ZinNavigationFrame;
}  // namespace Ui

namespace cem {

class TZinNavigationFrame : public QFrame {
  Q_OBJECT

 public:
  enum class TNavButton { sbFirst, sbPrior, sbNext, sbLast, sbPageUp, sbPageDown };

  explicit TZinNavigationFrame(QWidget* owner = nullptr);
  ~TZinNavigationFrame() override;
  TZinNavigationFrame(const TZinNavigationFrame&) = delete;
  TZinNavigationFrame& operator=(const TZinNavigationFrame&) = delete;

  QToolButton* Button(TNavButton button) const;
  bool EnableButtons() const { return FEnableButtons; }
  // Stores the value and enables or disables all six buttons.
  void SetEnableButtons(bool value);

 private:
  std::unique_ptr<Ui::ZinNavigationFrame> FUi;
  bool FEnableButtons = true;
};

}  // namespace cem
