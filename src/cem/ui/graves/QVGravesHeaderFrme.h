// The strip above the graves workspace's detail and above the graves list:
// the current grave's owner names, status, occupant names and location, and
// a red link to its alert notes, shown only when the grave has an alert.
// Clicking the link lets the host sort the notes alerts first
// (`OnChangeNoteSort`) and then switches the main window to the notes view.
// The frame keeps nothing of the row it shows. UI thread only.
#pragma once

#include <QFrame>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class QVGravesHeaderFrame;
}  // namespace Ui

namespace cem {

class TQVListQvPlot;

class TQVGravesHeaderFrame : public QFrame {
  Q_OBJECT

 public:
  // The view step of the main window that shows a grave's notes.
  static constexpr int kNotesViewStep = 3;

  explicit TQVGravesHeaderFrame(QWidget* owner = nullptr);
  ~TQVGravesHeaderFrame() override;
  TQVGravesHeaderFrame(const TQVGravesHeaderFrame&) = delete;
  TQVGravesHeaderFrame& operator=(const TQVGravesHeaderFrame&) = delete;

  // Shows the row's owner names, status name, occupant names and location,
  // with the alert link when the row has an alert; nullptr clears the frame.
  void DisplayData(const TQVListQvPlot* row);
  // Shows the texts given (a grave being added has no list row yet); the
  // alert link is hidden.
  void DisplayData(const std::string& owner_name, const std::string& status,
                   const std::string& occupant_name, const std::string& location);
  // Paints the alert link red again.
  void RefreshColor();

  // Runs under the hourglass: OnChangeNoteSort when set, then the main
  // window's notes view.
  void lblAlertTextClick();
  // Bold and underlined while the mouse is over the link, plain bold after.
  void lblAlertTextMouseEnter();
  void lblAlertTextMouseLeave();

  const std::function<void(QObject* sender)>& OnChangeNoteSort() const { return FOnChangeNoteSort; }
  void SetOnChangeNoteSort(std::function<void(QObject* sender)> handler) {
    FOnChangeNoteSort = std::move(handler);
  }

  // The captions as the frame was made with them (the owner's trimmed).
  const std::string& OwnerCaption() const { return FOwnerName; }
  const std::string& StatusCaption() const { return FStatus; }
  const std::string& OccupantCaption() const { return FOccName; }
  const std::string& LocationCaption() const { return FLocation; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ClearValues();

  std::unique_ptr<Ui::QVGravesHeaderFrame> FUi;
  std::string FOwnerName;
  std::string FStatus;
  std::string FOccName;
  std::string FLocation;
  std::function<void(QObject* sender)> FOnChangeNoteSort;
};

}  // namespace cem
