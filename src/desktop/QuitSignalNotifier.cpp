#include "desktop/QuitSignalNotifier.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <string>

#include "rtl/Exceptions.h"

namespace zin {

namespace {

// The write end of the live notifier's pipe; -1 when none lives.
volatile sig_atomic_t signal_pipe = -1;

void OnQuitSignal(int signal) {
  const int saved_errno = errno;
  const int fd = signal_pipe;
  if (fd >= 0) {
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a pending request: losing this one is harmless.
    [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
  }
  errno = saved_errno;
}

}  // namespace

QuitSignalNotifier::QuitSignalNotifier(std::function<void(int signal)> on_signal, QObject* parent)
    : QObject(parent), on_signal_(std::move(on_signal)) {
  if (signal_pipe >= 0) throw rtl::Exception("The quit signals are already being watched.");
  // Non-blocking at both ends: the handler must never wait, and the reader
  // drains until the pipe is empty.
  if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0)
    throw rtl::Exception("Cannot create the pipe for the quit signals: " +
                         std::string(std::strerror(errno)));
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadSignals(); });
  signal_pipe = pipe_[1];
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &saved_[i]);
}

QuitSignalNotifier::~QuitSignalNotifier() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
  signal_pipe = -1;
  notifier_->setEnabled(false);
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void QuitSignalNotifier::ReadSignals() {
  unsigned char number = 0;
  int last = 0;
  while (::read(pipe_[0], &number, 1) == 1) last = number;
  // Repeated signals ask for the same thing: the program is told once.
  if (last != 0 && on_signal_) on_signal_(last);
}

}  // namespace zin
