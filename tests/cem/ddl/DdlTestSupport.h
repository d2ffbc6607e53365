// Values that several store tests share: the unit of work's trace of an apply
// that commits, and the row helpers of support/TestRows.h under the store's
// namespace. Header only; nothing here keeps state.
#pragma once

#include <string>
#include <vector>

#include "cem/ddl/CemTableEngine.h"
#include "commons/ddl/TableModel.h"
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

}  // namespace cem
