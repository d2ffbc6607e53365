// Stopping a web export from outside: hang-up, termination and interrupt
// signals.
//
// The default action of these signals kills the process on the spot, leaving
// the script's temporary file behind and the program's error line unwritten.
// `ScopedExportStopSignals` replaces it for its lifetime: the signal only
// records a stop request, which the export checks between lines and rows
// (`ThrowIfExportStopRequested`) and turns into an ordinary error, so that
// the run ends the way a failed one does: temporary file removed, nothing
// committed, error line, exit code 1. The request is process-wide, as
// signals are; the handler does nothing but store the signal number.
//
// The database client catches SIGINT and SIGTERM as well and would shut
// every connection down, so that the run would end with the client's
// "connection shutdown" instead of this program's message. For the scope's
// lifetime the client's shutdown is refused (ibx::ScopedClientSignalHandler),
// and the stop request alone ends the run.
#pragma once

#include <signal.h>

#include <array>

#include "commons/ibx/IBSignalShutdown.h"

namespace cem {

class ScopedExportStopSignals {
 public:
  // Installs the handlers for SIGHUP, SIGTERM and SIGINT and clears any
  // earlier request.
  ScopedExportStopSignals();
  // Restores the handlers found; never throws.
  ~ScopedExportStopSignals();
  ScopedExportStopSignals(const ScopedExportStopSignals&) = delete;
  ScopedExportStopSignals& operator=(const ScopedExportStopSignals&) = delete;

 private:
  // The handlers found, in the order SIGHUP, SIGTERM, SIGINT.
  std::array<struct sigaction, 3> saved_{};
  ibx::ScopedClientSignalHandler client_;
};

// Records a stop request for `signal`; safe inside a signal handler.
void RequestExportStop(int signal) noexcept;
// Forgets a stop request.
void ClearExportStopRequest() noexcept;
// Raises Exception "The export was stopped by <signal name>." when a stop was
// requested.
void ThrowIfExportStopRequested();

}  // namespace cem
