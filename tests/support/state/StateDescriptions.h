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

// A callback as "none" or "installed" with the type of what it holds (each
// lambda has a type of its own), for state set through a setter that gives
// back the callback it replaces and has no getter: takes the callback out and
// puts it straight back.
template <typename Callback, typename Setter>
std::string DescribeInstalledCallback(Setter set) {
  Callback callback = set(Callback());
  const std::string text =
      callback ? std::string("installed (") + callback.target_type().name() + ")" : "none";
  set(std::move(callback));
  return text;
}

// A value set through a setter that gives back the value it replaces: takes
// it out, describes it and puts it straight back.
template <typename Value, typename Setter, typename Describe>
std::string DescribeSwapped(Setter set, Describe describe) {
  Value value = set(Value());
  const std::string text = describe(value);
  set(std::move(value));
  return text;
}

}  // namespace testsupport
