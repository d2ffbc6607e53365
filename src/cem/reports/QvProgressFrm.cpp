/*
 * Shows progress in three ways: a counted bar, a marquee for work of unknown length, and a sliding
 * bar while a worker thread runs. Both animations are timers on the UI thread, so they move only
 * while events are processed. SetStatus stops the marquee, and StartAniThread stops it and swaps
 * the bar and label for the panel. RunWhileAnimating ties this together: it starts the animation,
 * runs the work on its own thread and waits in a local event loop.
 */
#include "cem/reports/QvProgressFrm.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <exception>
#include <thread>

#include "rtl/FormatSettings.h"

namespace cem::reports {

namespace {

constexpr int kFrameMs = 15;
constexpr int kMarqueeMs = 500;

// Paints the form's moving bar, bar colour the highlight over the panel's
// own background.
class TAnimationPanel : public QWidget {
 public:
  // Keeps a reference to the form's pointer and not to the bar itself, so a bar that is replaced
  // or removed is picked up at the next paint.
  TAnimationPanel(QWidget* parent, const std::unique_ptr<TAnimationBar>& bar)
      : QWidget(parent), bar_(bar) {
    setObjectName("Panel1");
    setAutoFillBackground(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!bar_) return;
    QPainter painter(this);
    painter.fillRect(QRect(bar_->Left(), 0, bar_->Right() - bar_->Left(), height()),
                     palette().color(QPalette::Highlight));
  }

 private:
  const std::unique_ptr<TAnimationBar>& bar_;
};

// The widgets belong to the base form and are found by object name, so these names must stay equal
// to the ones given there.
template <class T>
T* BaseChild(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(name);
  Q_ASSERT(child);
  return child;
}

std::string Thousands(int value) { return rtl::FormatFloat("#,0", value); }

}  // namespace

// The right edge runs out, the left edge follows, then the left and at last the right edge return.
// With width 500 and step 10, starting from both edges at 0, that takes 51 + 50 + 50 + 50 = 201
// steps, about three seconds at 15 ms each.
void TAnimationBar::Advance() {
  switch (FPhase) {
    case 0:
      FRight += FStep;
      if (FRight > FWidth) {
        FRight = FWidth;
        FPhase = 1;
      }
      break;
    case 1:
      FLeft += FStep;
      if (FLeft >= FRight) {
        FLeft = FRight;
        FPhase = 2;
      }
      break;
    case 2:
      FLeft -= FStep;
      if (FLeft < 1) {
        FLeft = 0;
        FPhase = 3;
      }
      break;
    default:
      FRight -= FStep;
      if (FRight < 1) {
        FRight = 0;
        FPhase = 0;
      }
      break;
  }
}

TQvProgressForm::TQvProgressForm(QWidget* owner)
    : TZinProgressForm(owner),
      FLabel(BaseChild<QLabel>(*this, "ProgressLabel")),
      FBar(BaseChild<QProgressBar>(*this, "ProgressBar")),
      FCancel(BaseChild<QPushButton>(*this, "CancelButton")),
      FPanel(new TAnimationPanel(this, FAniBar)),
      FAniTimer(new QTimer(this)),
      FMarquee(new QTimer(this)) {
  setWindowTitle("Please wait...");
  FPanel->hide();
  // The panel takes the bar's place while the bar is hidden.
  if (auto* layout = qobject_cast<QBoxLayout*>(FBar->parentWidget()->layout())) {
    layout->insertWidget(layout->indexOf(FBar), FPanel);
  }
  FPanel->setFixedHeight(FBar->sizeHint().height());
  FAniTimer->setObjectName("tmAnimation");
  FAniTimer->setInterval(kFrameMs);
  connect(FAniTimer, &QTimer::timeout, this, [this] { NextFrame(); });
  FMarquee->setObjectName("tmMarquee");
  FMarquee->setInterval(kMarqueeMs);
  connect(FMarquee, &QTimer::timeout, this, [this] {
    FBar->setValue(FBar->value() >= FBar->maximum() ? FBar->minimum() : FBar->value() + 1);
    QApplication::processEvents();
  });
  SetShowCancel(true);
}

TQvProgressForm::~TQvProgressForm() { TerminateAniThread(); }

void TQvProgressForm::SetShowCancel(bool value) {
  FShowCancel = value;
  FCancel->setEnabled(value);
}

// Starts a timer, not a thread. Cancel is disabled here, so a caller that allows cancelling must
// enable it afterwards.
void TQvProgressForm::StartAniThread(const std::string& caption) {
  FMarquee->stop();
  SetShowCancel(false);
  setWindowTitle(QString::fromStdString(caption));
  FBar->hide();
  FLabel->hide();
  FPanel->show();
  FAniBar = std::make_unique<TAnimationBar>(FPanel->width());
  FFrames = 0;
  FAniTimer->start();
}

void TQvProgressForm::TerminateAniThread() {
  FAniTimer->stop();
  FAniBar.reset();
  FPanel->update();
}

bool TQvProgressForm::AnimationRunning() const { return FAniTimer->isActive(); }

const TAnimationBar* TQvProgressForm::AnimationBar() const { return FAniBar.get(); }

void TQvProgressForm::NextFrame() {
  if (!FAniBar) return;
  // A panel resized since the start restarts the bar over its new width.
  if (FPanel->width() / 50 != FAniBar->Step()) {
    FAniBar = std::make_unique<TAnimationBar>(FPanel->width());
  }
  FAniBar->Advance();
  ++FFrames;
  FPanel->update();
}

void TQvProgressForm::SetProgressMax(int max) {
  FBar->setRange(0, max);
  FBar->setValue(0);
}

void TQvProgressForm::UpdateStatus(const std::string& caption, int count) {
  SetStatus(caption, count);
  FLabel->repaint();
  FBar->repaint();
  QApplication::processEvents();
}

void TQvProgressForm::SetStatus(const std::string& caption, int count) {
  FMarquee->stop();
  FPanel->hide();
  FBar->show();
  FLabel->show();
  // The bar would paint itself at once on every visible step; the form is
  // painted when its caller says (UpdateStatus), which a long run throttles.
  FBar->setUpdatesEnabled(false);
  // The count is added to the bar's value. At 1190 of 1200 a count of 25 is cut to 1200, because
  // QProgressBar ignores a value beyond its maximum.
  FBar->setValue(std::min(FBar->value() + count, FBar->maximum()));
  FBar->setUpdatesEnabled(true);
  FLabel->setText(QString::fromStdString(caption + " " + Thousands(FBar->value()) + " of " +
                                         Thousands(FBar->maximum())));
}

void TQvProgressForm::UpdateStatusMarquee(const std::string& caption) {
  FPanel->hide();
  FBar->show();
  FLabel->show();
  FLabel->setText(QString::fromStdString(caption));
  FLabel->repaint();
  QApplication::processEvents();
  // Starting a running timer begins its interval again, so calls that come faster than every 500
  // ms keep the bar from moving.
  FMarquee->start();
}

bool TQvProgressForm::MarqueeRunning() const { return FMarquee->isActive(); }

bool TQvProgressForm::RunWhileAnimating(const std::string& caption,
                                        const std::function<void(std::stop_token)>& work,
                                        bool cancellable) {
  // While the work holds the database, the other windows take no input.
  const bool was_visible = isVisible();
  // Modality only takes effect when a window is shown, so it is set just for a form that was
  // hidden and put back after hiding.
  const Qt::WindowModality modality = windowModality();
  if (!was_visible) {
    setWindowModality(Qt::ApplicationModal);
    show();
  }
  StartAniThread(caption);
  SetShowCancel(cancellable);
  QEventLoop loop;
  std::exception_ptr failure;
  std::stop_source stop;
  const QMetaObject::Connection on_cancel =
      connect(FCancel, &QPushButton::clicked, this, [&stop] { stop.request_stop(); });
  {
    std::jthread worker([&] {
      try {
        // Runs off the UI thread, so the work must not touch widgets, and cancelling has effect
        // only if it checks the token.
        work(stop.get_token());
      } catch (...) {
        failure = std::current_exception();
      }
      // Queued: reaches the loop also when the work ends before it starts.
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The thread is joined at the end of this block, so the failure is read below only after the
    // worker has finished.
    loop.exec();
  }
  disconnect(on_cancel);
  TerminateAniThread();
  SetShowCancel(true);
  if (!was_visible) {
    hide();
    setWindowModality(modality);
  }
  // Rethrown on the UI thread, once the form is restored.
  if (failure) std::rethrow_exception(failure);
  // False once Cancel was clicked, even if the work ran to its end.
  return !stop.stop_requested();
}

}  // namespace cem::reports
