// A relation from a parent contact to a child contact: one
// QV_CONTACTS_CONTACTS row, possibly marking the child as (primary)
// informant, with the two contacts' names, phones and e-mail shown through it.
//
// `TQVContactContact` is the desktop's entry class of the table. Rows belong
// to the store. One thread, the store's.
#pragma once

#include <string>

#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVContactContactColumns.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TCEMContact;

class TQVContactContact : public QVContactContactColumns {
  RTL_DECLARE_CLASS(TQVContactContact)

  TQVContactContact() = default;

  // The contacts as the database holds them (an unsaved one is nullptr).
  TCEMContact* GetChildContact() const;
  TCEMContact* GetParentContact() const;

  // "n/a" reads as empty; written unchanged.
  std::string GetRelationshipCodeStr() const;
  void SetRelationshipCodeStr(const std::string& value) { SetRelationshipCode(value); }
  // "Yes" or "No"; only the exact text "Yes" writes 'Y'.
  std::string GetIsPrimaryInformantStr() const;
  void SetIsPrimaryInformantStr(const std::string& value);
  // "Yes" or empty.
  std::string GetIsPrimaryInformantYesStr() const;
  // Sort names of the contacts (working cache first). Writing the child's
  // sort name points the link at the contact of that name, if there is one.
  std::string GetChildContactSortName() const;
  void SetChildContactSortName(const std::string& value);
  std::string GetParentContactSortName() const;
  std::string GetPhone() const;
  std::string GetMobilePhone() const;
  std::string GetEmail() const;
  std::string GetParentPhone() const;
  std::string GetParentMobilePhone() const;
  std::string GetParentEmail() const;
};

}  // namespace cem
