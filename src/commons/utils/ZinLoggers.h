// The application's event log, as seen by the code that writes to it.
//
// A logger turns each call (information, warning, critical warning, error,
// exception) into one entry tagged with a process id (a GUID per run of
// work), a type letter ("I", "W", "C", "E"), the program as source and a
// category and subcategory that callers push and pop around a piece of work.
// `TZinCustomLogger` keeps that state and leaves the write of one entry to a
// descendant (the cemetery store's logger writes a row of SY_EVT_ENTRIES).
// A logger is shared through `std::shared_ptr<IZinLogger>`; one thread at a
// time.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "rtl/StringList.h"

namespace zin {

class IZinLogger {
 public:
  virtual ~IZinLogger() = default;
  virtual void LogInfoMsg(const std::string& description) = 0;
  virtual void LogInfoMsg(const std::string& format, const std::vector<std::string>& args) = 0;
  virtual void LogWarningMsg(const std::string& description) = 0;
  virtual void LogWarningMsg(const std::string& format, const std::vector<std::string>& args) = 0;
  virtual void LogCriticalWarningMsg(const std::string& description) = 0;
  virtual void LogCriticalWarningMsg(const std::string& format, const std::vector<std::string>& args) = 0;
  virtual void LogErrorMsg(const std::string& description) = 0;
  virtual void LogErrorMsg(const std::string& format, const std::vector<std::string>& args) = 0;
  virtual void LogException(const std::exception& e) = 0;
  virtual void LogException(const std::exception& e, const std::string& description) = 0;
  virtual void NewProcess() = 0;
  virtual void PopCategory() = 0;
  virtual void PushCategory() = 0;
  virtual std::string GetCategory() const = 0;
  virtual void SetCategory(const std::string& value) = 0;
  virtual std::string GetSubCategory() const = 0;
  virtual void SetSubCategory(const std::string& value) = 0;
  virtual std::string GetProcess() const = 0;
  virtual std::string GetSource() const = 0;
  virtual void SetSource(const std::string& value) = 0;
};

// A new GUID in its braced upper-case text form {8-4-4-4-12}.
std::string NewGuidText();

class TZinCustomLogger : public IZinLogger {
 public:
  // Source is the program's file name without folder and extension (at most
  // 15 characters; `program_name` replaces the running program's), Category
  // and SubCategory start as Source, and the stack holds that one line.
  explicit TZinCustomLogger(const std::string& program_name = {});

  void LogInfoMsg(const std::string& description) override;
  void LogInfoMsg(const std::string& format, const std::vector<std::string>& args) override;
  void LogWarningMsg(const std::string& description) override;
  void LogWarningMsg(const std::string& format, const std::vector<std::string>& args) override;
  void LogCriticalWarningMsg(const std::string& description) override;
  void LogCriticalWarningMsg(const std::string& format, const std::vector<std::string>& args) override;
  void LogErrorMsg(const std::string& description) override;
  void LogErrorMsg(const std::string& format, const std::vector<std::string>& args) override;
  // An "E" entry with the error's message (and ": " and the description).
  void LogException(const std::exception& e) override;
  void LogException(const std::exception& e, const std::string& description) override;
  void NewProcess() override;
  // Restores the category and subcategory of the matching push; raises
  // EListError when the stack is empty.
  void PopCategory() override;
  // Saves the current category and subcategory; callers set new ones after.
  void PushCategory() override;
  std::string GetCategory() const override { return FCategory; }
  void SetCategory(const std::string& value) override { FCategory = value; }
  std::string GetSubCategory() const override { return FSubCategory; }
  void SetSubCategory(const std::string& value) override { FSubCategory = value; }
  std::string GetProcess() const override { return FProcess; }
  std::string GetSource() const override { return FSource; }
  void SetSource(const std::string& value) override { FSource = value; }
  const rtl::TStringList& Categories() const { return FCategories; }

 protected:
  // Writes one entry of the type letter; never lets an error reach the caller.
  virtual void WriteEntry(const std::string& entry_type, const std::string& description) = 0;

 private:
  std::string FProcess;
  std::string FSource;
  std::string FCategory;
  std::string FSubCategory;
  rtl::TStringList FCategories;
};

}  // namespace zin
