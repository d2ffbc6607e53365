// The three families of field validators, which the generated named
// validators of CEMValidators.h bind to their domains and columns.
//
// A validator takes the column's value, the model's property name of the
// column (as the caller spells it, for example "Ctrlcemcode"), an optional
// list for its messages and the model being validated, which is kept as the
// object of each message line. It first clears `results` when given, so each
// call leaves only its own messages there, and returns whether the value is
// acceptable; the answer is the same with or without a list. A validator
// never raises and never changes the model. Stateless; safe from any thread
// as long as each thread passes its own list.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rtl {
class TStringList;
}  // namespace rtl

namespace zin {
class TCustomModel;
}  // namespace zin

namespace zin {

// False when value is empty after trimming characters 0 to 32 (a NullString
// value is blank); then adds "<prop_name> may not be blank. Please enter a
// <prop_name>." to results.
bool ValidateNotBlank(std::string_view value, std::string_view prop_name, rtl::TStringList* results,
                      zin::TCustomModel* model);
// True at the first entry of allowed that equals value exactly; otherwise adds
// "'<value>' is not in the list of allowed <prop_name> values." to results.
bool ValidateAllowedValue(std::string_view value, std::span<const std::string> allowed,
                          std::string_view prop_name, rtl::TStringList* results,
                          zin::TCustomModel* model);
// Clears results and accepts.
bool ValidateAcceptAll(rtl::TStringList* results);

}  // namespace zin
