// Values that several store tests share: the unit of work's trace of an apply
// that commits, the SQL texts a finder sends, and the row helpers of
// support/TestRows.h under the store's namespace. Header only; nothing here
// keeps state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cem/ddl/CemTableEngine.h"
#include "commons/ddl/TableModel.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/StringList.h"
#include "support/TestRows.h"

namespace cem {

using testsupport::Blank;
using testsupport::BlankLines;
using testsupport::kZeroLevel;
using testsupport::Lines;
using testsupport::ValidateLines;

// The unit of work's trace lines (category 6) of an apply that starts its
// transaction and commits it.
inline const std::vector<std::string> kStartAndCommitTraces = {
    "Starting ApplyUpdates Transaction.", "ApplyUpdates Transaction Started.",
    "Committing ApplyUpdates Transaction.", "ApplyUpdates Transaction Committed."};

// The SQL texts that `run` sends, as the enumerators trace them (category
// 7). The trace sink in place before is back afterwards, also when `run`
// raises.
template <class Run>
Lines Sent(Run run) {
  Lines traces;
  const zin::TraceSink previous = zin::SetTraceSink([&traces](int category, std::string_view text) {
    if (category == 7) traces.emplace_back(text);
  });
  try {
    run();
  } catch (...) {
    zin::SetTraceSink(previous);
    throw;
  }
  zin::SetTraceSink(previous);
  return traces;
}

}  // namespace cem
