// Brings the cemetery data module's database events to the UI thread: a
// timer that, while running, asks the data module to pass on the events
// that arrived (table alerter, status cache, update-queue poller), so that
// lookup lists reload and the queue is polled between the person's actions.
//
// Borrows the data module, which must outlive it (or outlive its running).
// UI thread only.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

namespace cem {

class TCEMDataModule;

class TCEMEventPump : public QObject {
  Q_OBJECT

 public:
  explicit TCEMEventPump(TCEMDataModule& data_module, QObject* parent = nullptr,
                         std::chrono::milliseconds interval = std::chrono::milliseconds(250));

  void Start() { FTimer.start(); }
  void Stop() { FTimer.stop(); }
  bool Running() const { return FTimer.isActive(); }
  // One round now; the number of events passed on.
  int Pump();

 private:
  TCEMDataModule& FDataModule;
  QTimer FTimer;
};

}  // namespace cem
