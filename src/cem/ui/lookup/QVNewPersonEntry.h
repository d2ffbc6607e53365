// Adding a person on the fly from a lookup list: the prompt that asks
// whether a typed name that is not in the list should be added, the record
// dialog that takes the new person's details, and the contact made from what
// that dialog gave.
//
// The prompt and the dialog are reached through an installed
// `INewPersonEntry`, so that the workspace can put its own record dialogs
// there and tests can answer without a modal loop. The one installed at
// start asks through the new-name prompt form and takes the details in the
// new owner/contact quick entry (QVOwnerOccNewRecordFrm.h), which refuses a
// name and address the address book already holds. The new contact is a
// row of the store's working cache, saved later with the form's unit of
// work. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cem/rules/CEMNewPersonNotes.h"
#include "rtl/StringList.h"

namespace cem {

class TStorage;
class TCEMContact;

// What the record dialog gave: its screen contents (lines NAME=VALUE with
// the dialog's control names, EDTLASTNAME, EDTFIRSTNAME, ...) and its notes.
struct TNewPersonData {
  rtl::TStringList Values;
  std::vector<TNewPersonNote> Notes;
};

class INewPersonEntry {
 public:
  virtual ~INewPersonEntry() = default;
  // The new-name prompt ("New Owner": the name does not exist, add it in
  // `task_name`?); true for OK.
  virtual bool ConfirmNewName(const std::string& add_type, const std::string& task_name) = 0;
  // The record dialog titled `caption` ("New Owner Record", ...), starting
  // with `name_to_add` (may be empty); nothing when it was cancelled.
  virtual std::optional<TNewPersonData> EnterNewPerson(const std::string& caption,
                                                       const std::string& name_to_add) = 0;
};

// The installed entry; the plain one when nothing else was installed.
INewPersonEntry& NewPersonEntry();
// Installs an entry; null restores the plain one.
void InstallNewPersonEntry(std::shared_ptr<INewPersonEntry> entry);

// Adds a contact to the store's working cache with an id from the generator
// "qv_contact_ids" and the dialog's values; the notes become QV_NOTES rows of
// it. Answers the new contact (owned by the store). Raises what the
// generator raises.
TCEMContact& CreateContactFromEntry(TStorage& store, const TNewPersonData& data);

}  // namespace cem
