// Sets a flag for the life of a scope and clears it when the scope ends,
// also when the scope raises: a re-entrancy mark that cannot be left set.
#pragma once

namespace rtl {

class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace rtl
