/*
 * Checks a single field value and reports a refusal as one message line tied to the model. Each
 * validator clears the caller's list before judging, so an accepted value leaves it empty.
 */
#include "commons/ddl/ValidatorFamilies.h"

#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

// The list is optional, so null is accepted here and tested again before a message is added.
void StartResults(rtl::TStringList* results) {
  if (results != nullptr) results->Clear();
}

}  // namespace

bool ValidateNotBlank(std::string_view value, std::string_view prop_name, rtl::TStringList* results,
                      zin::TCustomModel* model) {
  StartResults(results);
  // Trimming drops characters 0 to 32, so the NULL string counts as blank.
  const bool not_blank = !rtl::Trim(value).empty();
  if (!not_blank && results != nullptr) {
    std::string line(prop_name);
    line += " may not be blank. Please enter a ";
    line += prop_name;
    line += ".";
    results->AddObject(std::move(line), model);
  }
  return not_blank;
}

bool ValidateAllowedValue(std::string_view value, std::span<const std::string> allowed,
                          std::string_view prop_name, rtl::TStringList* results,
                          zin::TCustomModel* model) {
  StartResults(results);
  // The comparison is exact, without trimming or case folding: "ab" matches neither "AB" nor "ab
  // ". An empty `allowed` refuses every value.
  for (const std::string& entry : allowed) {
    if (entry == value) return true;
  }
  if (results != nullptr) {
    std::string line = "'";
    line += value;
    line += "' is not in the list of allowed ";
    line += prop_name;
    line += " values.";
    results->AddObject(std::move(line), model);
  }
  return false;
}

bool ValidateAcceptAll(rtl::TStringList* results) {
  StartResults(results);
  return true;
}

}  // namespace zin
