/*
 * Builds the texts of the exception hierarchy: the "ClassName: message" line and the assertion
 * message with its source position.
 */
#include "rtl/Exceptions.h"

#include <filesystem>

namespace rtl {

Exception::Exception(std::string message) : message_(std::move(message)) {}

Exception::~Exception() = default;

// The virtual call gives the derived class's name even through an Exception reference.
std::string Exception::Describe() const { return std::string(ClassName()) + ": " + message_; }

void AssertionFailed(const char* message, const char* file, int line) {
  // Drops the directories: "src/rtl/a.cpp" becomes "a.cpp".
  const std::string unit = std::filesystem::path(file).filename().string();
  throw EAssertionFailed(std::string(message && *message ? message : "Assertion failure") + " (" +
                         unit + ", line " + std::to_string(line) + ")");
}

}  // namespace rtl
