// Tracing of the statements and other activity of a connection.
//
// A database object calls its trace hook for each traced event (the SQL text
// of each statement prepared or executed, connects and disconnects,
// transaction starts and ends, server errors) when three switches agree: the
// process-wide monitoring switch is on, the database's trace flags hold the
// event's kind, and a hook is set. The hook runs on the thread that caused the
// event. Parameter values are never traced, so secrets bound as parameters do
// not reach a trace. The process-wide switch may be flipped from any thread.
#pragma once

#include <functional>
#include <string>

namespace ibx {

enum TTraceFlag : unsigned {
  tfQPrepare = 1u << 0,
  tfQExecute = 1u << 1,
  tfQFetch = 1u << 2,
  tfError = 1u << 3,
  tfStmt = 1u << 4,
  tfConnect = 1u << 5,
  tfTransact = 1u << 6,
  tfBlob = 1u << 7,
  tfService = 1u << 8,
  tfMisc = 1u << 9,
};
using TTraceFlags = unsigned;
inline constexpr TTraceFlags kAllTraceFlags = (1u << 10) - 1;

// Receives the event's kind and its text, for example tfQPrepare and
// "[Prepare] select * from CEMPLOT".
using TTraceHook = std::function<void(TTraceFlag flag, const std::string& text)>;

// The process-wide switch (on at start).
void EnableMonitoring();
void DisableMonitoring();
bool MonitoringEnabled();

}  // namespace ibx
