/*
 * Turns what a person typed into a new-person dialog into a contact row of the working cache.
 * Callers reach the prompt and the dialog through NewPersonEntry(), which answers the installed
 * entry or else the plain one. The values that come back are then passed to
 * CreateContactFromEntry, which copies them through a table that pairs dialog control names with
 * contact properties, converting each by its kind. The installed entry is shared by the whole
 * program.
 */
#include "cem/ui/lookup/QVNewPersonEntry.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/ui/people/QVOwnerOccNewRecordFrm.h"
#include "commons/ui/QVNewNamePromptFrm.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Asks with the new-name prompt and takes the details in the quick entry.
class PlainNewPersonEntry : public INewPersonEntry {
 public:
  bool ConfirmNewName(const std::string& add_type, const std::string& task_name) override {
    zin::TQVNewNamePromptForm prompt;
    prompt.SetFormMessage(add_type, task_name);
    // Closing the prompt in any way other than OK counts as a no.
    return prompt.ShowModal() == zin::mrOk;
  }
  std::optional<TNewPersonData> EnterNewPerson(const std::string& caption,
                                               const std::string& name_to_add) override {
    return EnterNewPersonThroughQuickEntry(caption, name_to_add);
  }
};

// Holds the one installed entry. It starts as null, which NewPersonEntry() takes to mean the plain
// entry.
std::shared_ptr<INewPersonEntry>& Installed() {
  static std::shared_ptr<INewPersonEntry> entry;
  return entry;
}

enum class ValueKind { kText, kFlag, kDate };

// Pairs a line name in the dialog's values with the published property it fills; the kind tells
// how the text is converted before it is set.
struct ValueMapping {
  const char* value_name;
  const char* property;
  ValueKind kind;
};

// A dialog value reaches the contact only if its name is listed here; other lines are passed over.
// For example, "CKBISDECEASED=T" sets IsDeceased to true.
constexpr ValueMapping kContactValues[] = {
    {"EDTLASTNAME", "LastName", ValueKind::kText},
    {"EDTFIRSTNAME", "FirstName", ValueKind::kText},
    {"EDTTITLE", "Title", ValueKind::kText},
    {"EDTSUFFIX", "SuffixStr", ValueKind::kText},
    {"EDTADDRESS1", "Address1Str", ValueKind::kText},
    {"EDTADDRESS2", "Address2Str", ValueKind::kText},
    {"EDTCITY", "CityStr", ValueKind::kText},
    {"EDTSTATE", "StateStr", ValueKind::kText},
    {"EDTZIPCODE", "ZipCodeStr", ValueKind::kText},
    {"EDTPHONE", "PhoneStr", ValueKind::kText},
    {"EDTEXTENSION", "ExtensionStr", ValueKind::kText},
    {"EDTMOBILEPHONE", "MobilePhoneStr", ValueKind::kText},
    {"EDTFAX", "FaxStr", ValueKind::kText},
    {"EDTEMAIL", "EmailStr", ValueKind::kText},
    {"EDTBIRTHDATE", "BirthDate", ValueKind::kDate},
    {"CKBESTDATEOFBIRTH", "IsBirthDateEst", ValueKind::kFlag},
    {"CKBISARESIDENT", "IsAResident", ValueKind::kFlag},
    {"CKBISDECEASED", "IsDeceased", ValueKind::kFlag},
    {"EDTFORMERNAME", "FormerName", ValueKind::kText},
    {"EDTMOTHERSMAIDENNAME", "MothersMaidenName", ValueKind::kText},
    {"EDTMOTHERSMOTHER", "Mothersmother", ValueKind::kText},
    {"EDTMOTHERSFATHER", "MothersFather", ValueKind::kText},
    {"EDTFATHERSNAME", "FathersName", ValueKind::kText},
    {"EDTFATHERSMOTHER", "FathersMother", ValueKind::kText},
    {"EDTFATHERSFATHER", "FathersFather", ValueKind::kText},
    {"EDTSPOUSE", "Spouse", ValueKind::kText},
    {"MEMCHILDREN", "Children", ValueKind::kText},
    {"MEMSIBLINGS", "Siblings", ValueKind::kText},
    {"MEMRELATIVES", "Relatives", ValueKind::kText},
    {"MEMGENEALOGYNOTES", "GenealogyNotes", ValueKind::kText},
    {"CBUDA1", "Uda1", ValueKind::kText},
    {"CBUDA2", "Uda2", ValueKind::kText},
    {"CBUDA3", "Uda3", ValueKind::kText},
    {"CBUDA4", "Uda4", ValueKind::kText},
    {"CBUDN1", "Udn1", ValueKind::kText},
    {"CBUDN2", "Udn2", ValueKind::kText},
    {"CBUDN3", "Udn3", ValueKind::kText},
    {"CBUDN4", "Udn4", ValueKind::kText},
    {"EDTUDD1", "Udd1", ValueKind::kDate},
    {"EDTUDD2", "Udd2", ValueKind::kDate},
    {"EDTUDD3", "Udd3", ValueKind::kDate},
    {"EDTUDD4", "Udd4", ValueKind::kDate},
    {"CKBUDD1ESTBOOL", "Udd1EstBool", ValueKind::kFlag},
    {"CKBUDD2ESTBOOL", "Udd2EstBool", ValueKind::kFlag},
    {"CKBUDD3ESTBOOL", "Udd3EstBool", ValueKind::kFlag},
    {"CKBUDD4ESTBOOL", "Udd4EstBool", ValueKind::kFlag},
};

// Only T and TRUE count as set, in either case and with blanks around them allowed: " true " gives
// true, while "1", "Yes" and an empty text give false.
bool Flag(const std::string& text) {
  const std::string upper = rtl::UpperCase(rtl::Trim(text));
  return upper == "T" || upper == "TRUE";
}

// Text that cannot be read as a date gives the blank date and raises nothing, so a bad date does
// not stop the contact from being made.
rtl::TDateTime DateOrBlank(const std::string& text) {
  rtl::TDateTime date = 0;
  return rtl::TryStrToDate(rtl::Trim(text), date) ? date : zin::kBlankDate;
}

// Sets the property by its published name at run time, so a wrong name in the table shows up
// neither in the compiler nor as an error here; the value is just not set.
void SetValue(rtl::TObject& row, const ValueMapping& mapping, const std::string& text) {
  const rtl::PropInfo* prop = row.ClassType().FindProp(mapping.property);
  // A property the installed contact class does not publish is no value of it.
  if (prop == nullptr || !prop->IsWritable()) return;
  switch (mapping.kind) {
    case ValueKind::kText:
      prop->Set(row, rtl::PropValue(text));
      break;
    case ValueKind::kFlag:
      prop->Set(row, rtl::PropValue(Flag(text)));
      break;
    case ValueKind::kDate:
      prop->Set(row, rtl::PropValue(DateOrBlank(text)));
      break;
  }
}

}  // namespace

INewPersonEntry& NewPersonEntry() {
  static PlainNewPersonEntry plain;
  // The reference is good only while that entry stays installed: installing another one may
  // destroy it, so callers should ask again and not keep it.
  return Installed() ? *Installed() : plain;
}

void InstallNewPersonEntry(std::shared_ptr<INewPersonEntry> entry) {
  Installed() = std::move(entry);
}

TCEMContact& CreateContactFromEntry(TStorage& store, const TNewPersonData& data) {
  TQvContacts* contacts = QvContactsCache(store);
  if (contacts == nullptr) throw rtl::Exception("The address book is not open.");
  // The id is drawn before the row is added, so a generator that raises leaves no row without an
  // id in the cache.
  const int contact_id = store.GenID("qv_contact_ids", 1);
  // The collection decides the class of the new row; the cast succeeds only when that class is
  // TCEMContact or derives from it.
  auto* contact = dynamic_cast<TCEMContact*>(contacts->Add());
  if (contact == nullptr) throw rtl::Exception("The contact rules are not installed.");
  contact->SetContactId(contact_id);
  for (const ValueMapping& mapping : kContactValues) {
    const int index = data.Values.IndexOfName(mapping.value_name);
    // A line that is present but empty is still set, as an empty text, a false flag or a blank
    // date. A line that is absent leaves the property as the new row had it.
    if (index >= 0) SetValue(*contact, mapping, data.Values.ValueFromIndex(index));
  }
  // The notes are tied to the contact by its id, so they can come only after the id is known.
  AddNewPersonNotes(store, data.Notes, 0, contact_id);
  return *contact;
}

}  // namespace cem
