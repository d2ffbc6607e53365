// Ending the desktop program from outside: termination and interrupt signals.
//
// The database client library answers these signals itself by shutting its
// attachments down, which leaves the window open on a dead connection. While a
// `QuitSignalNotifier` lives, the signals belong to the program instead: the
// handler only writes the signal number to a pipe (the one thing a handler may
// safely do), and a socket notifier reads it on the GUI thread and calls
// `on_signal`, where the program may close its windows as usual.
// One instance at a time; the handlers found are restored when it is freed.
// UI thread only.
#pragma once

#include <signal.h>

#include <QObject>
#include <array>
#include <functional>

class QSocketNotifier;

namespace zin {

class QuitSignalNotifier : public QObject {
 public:
  // Installs the handlers for SIGTERM and SIGINT.
  explicit QuitSignalNotifier(std::function<void(int signal)> on_signal, QObject* parent = nullptr);
  // Restores the handlers found; never throws.
  ~QuitSignalNotifier() override;
  QuitSignalNotifier(const QuitSignalNotifier&) = delete;
  QuitSignalNotifier& operator=(const QuitSignalNotifier&) = delete;

  // The signals handled, in the order the handlers are saved.
  static constexpr std::array<int, 2> kSignals = {SIGTERM, SIGINT};

 private:
  void ReadSignals();

  std::function<void(int)> on_signal_;
  std::array<int, 2> pipe_{-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  std::array<struct sigaction, 2> saved_{};
};

}  // namespace zin
