// What the database client does when the process is interrupted or told to
// terminate.
//
// Once in use, the client library catches SIGINT and SIGTERM itself and,
// on its own thread, shuts every connection of the process down, so that
// the program's next call fails with "connection shutdown" whatever the
// program meant to do with the signal. Before it does, it asks the shutdown
// callbacks registered with it, any of which may refuse. While a
// `ScopedClientSignalHandler` lives, the callback this layer registers (once
// per process, since the client has no way to take one back) refuses the
// shutdown and calls the scope's handler instead, which then decides how the
// program ends. Without a scope the client goes on as it would.
//
// The handler runs on the client's thread, not the program's: it must only
// do what is safe there. One scope at a time; made and ended on one thread.
#pragma once

#include <functional>

namespace ibx {

class ScopedClientSignalHandler {
 public:
  // Registers the callback with the client when this is the process's first
  // scope; raises EIBClientError when the client refuses it.
  explicit ScopedClientSignalHandler(std::function<void()> on_signal);
  // From here on the client shuts down on a signal again; never throws.
  ~ScopedClientSignalHandler();
  ScopedClientSignalHandler(const ScopedClientSignalHandler&) = delete;
  ScopedClientSignalHandler& operator=(const ScopedClientSignalHandler&) = delete;
};

}  // namespace ibx
