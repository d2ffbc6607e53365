/*
 * Builds log entries and keeps the process id, source and category that go with them. Each Log
 * call ends in WriteEntry, which a descendant supplies; the format overloads first build their
 * text and pass it to the plain overload. The category stack is a string list of
 * "category=subcategory" lines, pushed before a caller sets new values and popped to bring the old
 * ones back.
 */
#include "commons/utils/ZinLoggers.h"

#include <uuid/uuid.h>

#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace zin {

std::string NewGuidText() {
  uuid_t id;
  uuid_generate(id);
  // 36 characters of GUID text plus the closing zero.
  char text[37];
  uuid_unparse_upper(id, text);
  return "{" + std::string(text) + "}";
}

TZinCustomLogger::TZinCustomLogger(const std::string& program_name) {
  NewProcess();
  const std::string program = program_name.empty() ? PlatformEnvironment::ProgramPath() : program_name;
  // The extension goes before the cut, so "/opt/app/InventoryManager.bin" gives "InventoryManage".
  FSource = rtl::ExtractFileName(rtl::ChangeFileExt(program, "")).substr(0, 15);
  FCategory = FSource;
  FSubCategory = FCategory;
  PushCategory();
}

void TZinCustomLogger::LogInfoMsg(const std::string& description) { WriteEntry("I", description); }
void TZinCustomLogger::LogInfoMsg(const std::string& format, const std::vector<std::string>& args) {
  LogInfoMsg(FormatMessageText(format, args));
}
void TZinCustomLogger::LogWarningMsg(const std::string& description) { WriteEntry("W", description); }
void TZinCustomLogger::LogWarningMsg(const std::string& format, const std::vector<std::string>& args) {
  LogWarningMsg(FormatMessageText(format, args));
}
void TZinCustomLogger::LogCriticalWarningMsg(const std::string& description) {
  WriteEntry("C", description);
}
void TZinCustomLogger::LogCriticalWarningMsg(const std::string& format,
                                             const std::vector<std::string>& args) {
  LogCriticalWarningMsg(FormatMessageText(format, args));
}
void TZinCustomLogger::LogErrorMsg(const std::string& description) { WriteEntry("E", description); }
void TZinCustomLogger::LogErrorMsg(const std::string& format, const std::vector<std::string>& args) {
  LogErrorMsg(FormatMessageText(format, args));
}

void TZinCustomLogger::LogException(const std::exception& e) { WriteEntry("E", e.what()); }

void TZinCustomLogger::LogException(const std::exception& e, const std::string& description) {
  WriteEntry("E", std::string(e.what()) + ": " + description);
}

void TZinCustomLogger::NewProcess() { FProcess = NewGuidText(); }

void TZinCustomLogger::PushCategory() { FCategories.Add(FCategory + "=" + FSubCategory); }

void TZinCustomLogger::PopCategory() {
  const int last = FCategories.Count() - 1;
  const std::string line = FCategories.Strings(last);  // raises EListError when empty
  const auto first_equals = line.find('=');
  // A pushed "Import=Plots" gives back Import and Plots. The split uses the first and the last
  // "=", so both values must be free of "=" to come back unchanged.
  const auto last_equals = line.rfind('=');
  FCategory = line.substr(0, first_equals);
  FSubCategory = last_equals == std::string::npos ? "" : line.substr(last_equals + 1);
  // Removed last: an empty stack raises above, before either field has changed.
  FCategories.Delete(last);
}

}  // namespace zin
