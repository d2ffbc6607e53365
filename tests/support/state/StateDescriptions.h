// Small helpers that the layers' state checks describe their values with.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace testsupport {

inline std::string DescribeOptional(const std::optional<std::string>& value) {
  return value ? "'" + *value + "'" : "unset";
}

inline std::string DescribeAddress(const void* address) {
  if (address == nullptr) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "%p", address);
  return text;
}

// Whether a callback is installed, for state that is set through a setter
// that gives back the callback it replaces and has no getter: takes the
// callback out and puts it straight back.
template <typename Callback, typename Setter>
std::string DescribeInstalledCallback(Setter set) {
  Callback callback = set(Callback());
  const bool installed = static_cast<bool>(callback);
  set(std::move(callback));
  return installed ? "installed" : "none";
}

}  // namespace testsupport
