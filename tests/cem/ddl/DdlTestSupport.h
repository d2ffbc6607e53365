// Values and small helpers that several store tests share: the text of an
// unused grave level, the unit of work's trace of an apply that commits, and
// the lines a row's Validate gives. Header only; nothing here keeps state.
#pragma once

#include <string>
#include <vector>

#include "cem/ddl/CemTableEngine.h"
#include "commons/ddl/TableModel.h"
#include "rtl/StringList.h"

namespace cem {

// A grave level that is not used: thirteen zeros, as the schema stores it.
inline const std::string kZeroLevel = "0000000000000";

// The unit of work's trace lines (category 6) of an apply that starts its
// transaction and commits it.
inline const std::vector<std::string> kStartAndCommitTraces = {
    "Starting ApplyUpdates Transaction.", "ApplyUpdates Transaction Started.",
    "Committing ApplyUpdates Transaction.", "ApplyUpdates Transaction Committed."};

// The lines of a row's Validate, in order.
inline std::vector<std::string> ValidateLines(TableModel& row) {
  rtl::TStringList results;
  row.Validate(&results);
  std::vector<std::string> lines;
  for (int i = 0; i < results.Count(); ++i) lines.push_back(results[i]);
  return lines;
}

// The message Validate gives for a blank text property.
inline std::string Blank(const std::string& property) {
  return property + " may not be blank. Please enter a " + property + ".";
}

}  // namespace cem
