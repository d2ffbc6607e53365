// The application's "Please wait..." dialog. It shows counts ("Reading 1,500
// of 12,000"), a stepping bar for work of unknown length, or a bar that moves
// to and fro while a long call runs. The moving bar is painted on the UI
// thread every 15 ms; the long call itself goes to a worker thread
// (`RunWhileAnimating`), so the window stays alive and Cancel can be pressed.
#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "commons/ui/ZinProgressFrm.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace cem::reports {

// The moving bar's edges, frame by frame, over a surface `width` pixels wide:
// it grows from the left to the full width, shrinks towards the right, grows
// back from the right and shrinks towards the left, by a fiftieth of the
// width a frame (a surface under 50 pixels keeps the bar still).
class TAnimationBar {
 public:
  explicit TAnimationBar(int width) : FWidth(width), FStep(width / 50) {}
  void Advance();
  int Left() const { return FLeft; }
  int Right() const { return FRight; }
  int Phase() const { return FPhase; }
  int Step() const { return FStep; }

 private:
  int FWidth;
  int FStep;
  int FLeft = 0;
  int FRight = 0;
  int FPhase = 0;
};

class TQvProgressForm : public zin::TZinProgressForm {
  Q_OBJECT

 public:
  explicit TQvProgressForm(QWidget* owner = nullptr);
  ~TQvProgressForm() override;

  bool ShowCancel() const { return FShowCancel; }
  // Enables or disables the Cancel button.
  void SetShowCancel(bool value);

  // Hides the bar and the label and runs the moving bar in their place, with
  // `caption` as the window's title; Cancel is disabled.
  void StartAniThread(const std::string& caption);
  // Stops the moving bar; it is gone at once.
  void TerminateAniThread();
  bool AnimationRunning() const;
  // Frames painted since the moving bar started; its edges (null when none).
  int AnimationFrames() const { return FFrames; }
  const TAnimationBar* AnimationBar() const;

  // The bar runs over 0 .. max, at 0.
  void SetProgressMax(int max);
  using TZinProgressForm::UpdateStatus;
  // The bar advances by `count`; the label reads "<caption> <position> of
  // <maximum>" with thousands separators. Pending events run.
  void UpdateStatus(const std::string& caption, int count);
  // The same without painting or running events: what it sets shows with
  // the next UpdateStatus or when the events next run.
  void SetStatus(const std::string& caption, int count);
  // The label reads `caption`, and the bar steps every 500 ms (back to its
  // start past its end) until the next UpdateStatus.
  void UpdateStatusMarquee(const std::string& caption);
  bool MarqueeRunning() const;

  // Runs `work` on a worker thread with the moving bar under `caption`,
  // keeping the window alive meanwhile; a hidden form shows, application
  // modal, for the run. With
  // `cancellable`, Cancel asks the work to stop through its token. False
  // when Cancel was pressed; the work's exception reaches the caller once
  // the work has ended.
  bool RunWhileAnimating(const std::string& caption,
                         const std::function<void(std::stop_token)>& work,
                         bool cancellable = false);

 private:
  void NextFrame();

  std::unique_ptr<TAnimationBar> FAniBar;  // read by the panel's painting
  QLabel* FLabel;
  QProgressBar* FBar;
  QPushButton* FCancel;
  QWidget* FPanel;  // the surface of the moving bar
  QTimer* FAniTimer;
  QTimer* FMarquee;
  bool FShowCancel = true;
  int FFrames = 0;
};

}  // namespace cem::reports
