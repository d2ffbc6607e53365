// The error of a save that the database server refuses because the user
// lacks the right to change what the save writes (a user who may only view
// records). Its message is meant for the person who saved and names no
// server code; the server's own text goes in Context() for the log. A value;
// may be copied between threads.
#pragma once

#include <exception>

#include "rtl/Exceptions.h"

namespace cem {

class ESaveNotPermitted : public rtl::EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
  const char* ClassName() const noexcept override { return "ESaveNotPermitted"; }
};

// When `error` is the server's refusal for want of a right (on a table, a
// procedure, a sequence or an exception), raises ESaveNotPermitted with the
// server's text as its context; otherwise returns.
void ThrowIfNotPermitted(const std::exception& error);

}  // namespace cem
