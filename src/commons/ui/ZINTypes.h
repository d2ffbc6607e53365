// Types the desktop forms share: the edit mode of the current task form and
// the error raised when a delete fails (the exception handler looks up the
// constraint's delete message for it).
#pragma once

#include "rtl/Exceptions.h"

namespace zin {

enum class TMode { mViewMode, mEditMode, mAddMode };

class EDeleteException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EDeleteException"; }
};

}  // namespace zin
