// The exception hierarchy every layer raises.
//
// One base `Exception` whose virtual ClassName() names the class as users and
// logs see it, so that "ClassName: message" prints exactly. Context such as the
// SQL text of a failed statement goes in a separate field that logs print; it
// is never part of the fixed message. Exceptions are values: copyable, and safe
// to share between threads once thrown.
#pragma once

#include <exception>
#include <string>

namespace rtl {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message = {});
  ~Exception() override;

  // The class name the system prints before the message.
  virtual const char* ClassName() const noexcept { return "Exception"; }

  const std::string& Message() const noexcept { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }

  // Extra detail for logs (the statement text, a file name); never shown as the message.
  const std::string& Context() const noexcept { return context_; }
  void SetContext(std::string context) { context_ = std::move(context); }

  // "ClassName: message".
  std::string Describe() const;

  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
  std::string context_;
};

// Declares an exception class that only adds its own class name.
#define RTL_DECLARE_EXCEPTION(Name, Base)                                  \
  class Name : public Base {                                              \
   public:                                                                \
    using Base::Base;                                                     \
    const char* ClassName() const noexcept override { return #Name; }     \
  }

// A silent abort: a cancelled operation that no handler reports.
RTL_DECLARE_EXCEPTION(EAbort, Exception);
RTL_DECLARE_EXCEPTION(EConvertError, Exception);
RTL_DECLARE_EXCEPTION(EArgumentException, Exception);
RTL_DECLARE_EXCEPTION(EListError, Exception);
RTL_DECLARE_EXCEPTION(EStringListError, Exception);
RTL_DECLARE_EXCEPTION(EInOutError, Exception);
RTL_DECLARE_EXCEPTION(EFOpenError, Exception);
RTL_DECLARE_EXCEPTION(EFCreateError, Exception);
RTL_DECLARE_EXCEPTION(EInvalidOperation, Exception);
RTL_DECLARE_EXCEPTION(EInvalidCast, Exception);
RTL_DECLARE_EXCEPTION(EOSError, Exception);
RTL_DECLARE_EXCEPTION(ENotImplemented, Exception);
RTL_DECLARE_EXCEPTION(EVariantError, Exception);
// Arithmetic errors of the fixed-point Currency type.
RTL_DECLARE_EXCEPTION(EZeroDivide, Exception);
RTL_DECLARE_EXCEPTION(EOverflow, Exception);
// The data-access base error; the database layer derives its own from it.
RTL_DECLARE_EXCEPTION(EDatabaseError, Exception);

// Raised by ZIN_ASSERT; the message names the source file and line.
class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EAssertionFailed"; }
};

// Raises EAssertionFailed "<message> (<file>, line <line>)" when the condition is false.
[[noreturn]] void AssertionFailed(const char* message, const char* file, int line);

}  // namespace rtl

#define ZIN_ASSERT(condition, message) \
  ((condition) ? (void)0 : ::rtl::AssertionFailed((message), __FILE__, __LINE__))
