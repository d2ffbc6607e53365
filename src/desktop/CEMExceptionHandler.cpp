/*
 * Replaces database error texts with friendlier ones, leaving friendly_text as the caller passed
 * it when nothing matches. The constraint lookup needs an open data module, while the translation
 * works on the exception's text alone.
 */
#include "desktop/CEMExceptionHandler.h"

#include "cem/rules/CEMExceptionMessages.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/utils/ZinDebug.h"

namespace zin {

void TCEMExceptionHandler::LookupConstraintMessage(const std::string& constraint_name,
                                                   const std::string& action_code,
                                                   std::string& friendly_text) {
  TZinIbxDataModule* connection = ZinIbxDataModule();
  if (constraint_name.empty() || !connection) return;
  try {
    // Without a stored text for the action, the constraint's general one.
    auto message = cem::ReadExceptionUserMessage(*connection, constraint_name, action_code);
    // An empty action code has already asked for the general text, so the query is not repeated.
    if (!message && !action_code.empty())
      message = cem::ReadExceptionUserMessage(*connection, constraint_name, "");
    if (message) friendly_text = *message;
  } catch (const std::exception& e) {
    // Without the stored text the person still sees the original error.
    LogException(e, "While looking up the message of constraint " + constraint_name);
  }
}

void TCEMExceptionHandler::TranslateDatabaseException(bool&, bool&, const std::exception& e,
                                                      std::string&, std::string& friendly_text) {
  std::string s = e.what();
  // Drops the 11 compared characters and two more. This runs before the other tests, so they see
  // the text that followed the prefix.
  if (s.compare(0, 11, "exception 2") == 0) s.erase(0, 13);
  if (s.compare(0, 11, "exception 4") == 0) {
    s.erase(0, 13);
    friendly_text = s;
  }
  // Skips the 18-character name and two characters after it; the min keeps substr from throwing
  // when the text ends sooner.
  if (s.compare(0, 18, "EMERCONTACT_EXISTS") == 0)
    friendly_text = s.substr(std::min<std::size_t>(20, s.size()));
  if (s.find("QV_CONTACTS_DUPLICATE_CONTACT") != std::string::npos)
    friendly_text =
        "There is already a contact with this name and address. Either change the address or name "
        "if this "
        "should be a new contact, or cancel adding this contact and select the existing contact "
        "from the "
        "drop-down list.";
}

}  // namespace zin
