// The check the main window runs after a database was opened: the schema
// scripts log the result of their duplicate-occupant test in the event log
// under one process id; when that test found duplicates, the person is warned
// (through the installed dialog service) to call the support desk.
//
// The reading is the rules' (SchemaTestFoundDuplicateOccupants), on a
// transaction of its own. The store is borrowed and must outlive the object.
// UI thread only.
#pragma once

namespace cem {

class TStorage;

class TCEMAfterSchemaDialogExec {
 public:
  static constexpr const char* kDuplicatesWarning =
      "A problem with your grave record database has been detected (Error 12492).\r\n\r\n"
      "Please call the Kestal support desk for assistance.";

  explicit TCEMAfterSchemaDialogExec(TStorage& store) : FStore(store) {}
  TCEMAfterSchemaDialogExec(const TCEMAfterSchemaDialogExec&) = delete;
  TCEMAfterSchemaDialogExec& operator=(const TCEMAfterSchemaDialogExec&) = delete;

  // Nothing while the store is closed. Otherwise, when the event log holds
  // the duplicate-occupant test's finding, releases the screen lock and shows
  // the warning with an OK button. Database errors propagate.
  void Execute();

 private:
  TStorage& FStore;
};

}  // namespace cem
