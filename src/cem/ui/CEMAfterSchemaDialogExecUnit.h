// The check the main window runs after a database was opened: the schema
// scripts log the result of their duplicate-occupant test in the event log
// under one process id; when that test found duplicates, the person is warned
// (through the installed dialog service) to call the support desk.
//
// The check reads on a transaction of its own, committed when the object
// goes. The store is borrowed and must outlive the object. UI thread only.
#pragma once

#include <memory>

namespace ibx {
class TIBQuery;
class TIBTransaction;
}  // namespace ibx

namespace cem {

class TStorage;

class TCEMAfterSchemaDialogExec {
 public:
  // The process id the schema scripts log their test results under.
  static constexpr const char* kSchemaTestProcess = "{DAF9908A-F326-47E3-BBAA-4D35132A17A6}";
  static constexpr const char* kDuplicateTestSubCategory = "Duplicate Occupant Test";
  static constexpr const char* kDuplicatesFoundDescription = "Duplicate occupants found";
  static constexpr const char* kDuplicatesWarning =
      "A problem with your grave record database has been detected (Error 12492).\r\n\r\n"
      "Please call the Kestal support desk for assistance.";

  explicit TCEMAfterSchemaDialogExec(TStorage& store);
  // Commits the transaction when it is active; never throws.
  ~TCEMAfterSchemaDialogExec();
  TCEMAfterSchemaDialogExec(const TCEMAfterSchemaDialogExec&) = delete;
  TCEMAfterSchemaDialogExec& operator=(const TCEMAfterSchemaDialogExec&) = delete;

  // Nothing while the store is closed. Otherwise, when the event log holds
  // the duplicate-occupant test's finding, releases the screen lock and shows
  // the warning with an OK button. Database errors propagate.
  void Execute();

 private:
  TStorage& FStore;
  std::unique_ptr<ibx::TIBTransaction> Ftrn;
  std::unique_ptr<ibx::TIBQuery> Fqry;
};

}  // namespace cem
