#include "commons/ibx/IBSignalShutdown.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <mutex>
#include <utility>

#include "commons/ibx/IBErrors.h"

namespace ibx {

namespace {

std::mutex handler_mutex;
// The live scope's handler; empty while there is none.
std::function<void()> current_handler;
bool registered = false;

// Asked by the client before it shuts down; a non-zero answer refuses.
int OnClientShutdown(const int reason, const int, void*) {
  if (reason != fb_shutrsn_signal) return 0;
  std::lock_guard<std::mutex> lock(handler_mutex);
  if (!current_handler) return 0;
  current_handler();
  return 1;
}

}  // namespace

ScopedClientSignalHandler::ScopedClientSignalHandler(std::function<void()> on_signal) {
  std::lock_guard<std::mutex> lock(handler_mutex);
  if (!registered) {
    ISC_STATUS_ARRAY status{};
    fb_shutdown_callback(status, OnClientShutdown, fb_shut_confirmation, nullptr);
    if (status[0] == 1 && status[1] != 0) {
      throw EIBClientError("The database client did not take the program's shutdown callback");
    }
    registered = true;
  }
  current_handler = std::move(on_signal);
}

ScopedClientSignalHandler::~ScopedClientSignalHandler() {
  std::lock_guard<std::mutex> lock(handler_mutex);
  current_handler = nullptr;
}

}  // namespace ibx
