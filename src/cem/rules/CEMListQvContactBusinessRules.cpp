/*
 * Answers questions about one contact by reading its row of the contact list view, and turns the
 * row's raw columns into the texts a grid shows. `FindByPk` and `ContactHasAlerts` both go through
 * `ListRowOf`, which queries the store by contact id and yields null when nothing matches. The
 * display getters compute their text from the row's columns on each call and keep nothing.
 * `ListRowProps` publishes them as read-only properties, so a new getter must be added there too
 * before it can be reached by name.
 */
#include "cem/rules/CEMListQvContactBusinessRules.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvListQvContactsStore.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using ListRow = TQvListQvContact;

std::vector<rtl::PropInfo> ListRowProps() {
  return ListRow::RuleProps({rtl::ReadOnlyProp("SortName", &ListRow::GetSortName),
                             rtl::ReadOnlyProp("CitySTZip", &ListRow::GetCitySTZip),
                             rtl::ReadOnlyProp("PhoneAndExt", &ListRow::GetPhoneAndExt),
                             rtl::ReadOnlyProp("BirthDateAndEst", &ListRow::GetBirthDateAndEst),
                             rtl::ReadOnlyProp("CertificatenbrsUP", &ListRow::GetCertificatenbrsUP),
                             rtl::ReadOnlyProp("DeceasedStr", &ListRow::GetDeceasedStr),
                             rtl::ReadOnlyProp("Alert", &ListRow::GetAlert),
                             rtl::ReadOnlyProp("AlertNbr", &ListRow::GetAlertNbr),
                             rtl::ReadOnlyProp("PhoneStr", &ListRow::GetPhoneStr),
                             rtl::ReadOnlyProp("FaxStr", &ListRow::GetFaxStr),
                             rtl::ReadOnlyProp("MobilePhoneStr", &ListRow::GetMobilePhoneStr)});
}

}  // namespace

CEM_IMPLEMENT_RULE_CLASS(TQvListQvContact, TCustomQvListQvContact, ListRowProps())

std::string PhoneWithoutEmptyMask(const std::string& phone) {
  // The trim is for the comparison only: a mask followed by blanks still counts as empty, while a
  // real number is returned with its spaces untouched.
  return rtl::Trim(phone) == "(   )   -" ? std::string() : phone;
}

namespace {

// The id is an integer put into the where text as digits, so it needs no quoting. The count is
// tested before `GetItem(0)` because an id without a row can give an empty list.
TCustomQvListQvContact* ListRowOf(TStorage& store, std::int32_t contact_id) {
  TQvListQvContacts* rows = TQvListQvContacts_ByCreateFirstPage(
      store, kAllRows, "Contact_ID = " + rtl::IntToStr(contact_id), "");
  return rows != nullptr && rows->Count() > 0 ? rows->GetItem(0) : nullptr;
}

}  // namespace

TQvListQvContact* TQvListQvContact::FindByPk(TStorage& store, std::int32_t contact_id) {
  return RuleRow<TQvListQvContact>(ListRowOf(store, contact_id));
}

bool ContactHasAlerts(TStorage& store, std::int32_t contact_id) {
  const TCustomQvListQvContact* row = ListRowOf(store, contact_id);
  return row != nullptr && row->GetAlertCount() > 0;
}

std::string TQvListQvContact::GetSortName() const {
  // Contact id 0 stands for no contact here, so the name stays empty whatever the name columns
  // hold.
  if (GetContactId() == 0) return {};
  return TQVNameAddrParserExec::SortNameIs(GetFirstName(), GetSuffix(), GetLastName(), GetTitle());
}

std::string TQvListQvContact::GetCitySTZip() const {
  if (GetContactId() == 0) return {};
  return TQVNameAddrParserExec::CitySTZipIs(GetCity(), GetState(), GetZipcode());
}

std::string TQvListQvContact::GetPhoneAndExt() const {
  if (rtl::Trim(GetExtension()).empty()) return GetPhoneStr();
  return GetPhoneStr() + " x " + GetExtension();
}

std::string TQvListQvContact::GetBirthDateAndEst() const {
  std::string text = zin::DateToTextBlank(GetBirthDate());
  if (GetBirthDateEst() == "Y") text += " x";
  return text;
}

std::string TQvListQvContact::GetCertificatenbrsUP() const {
  // The view joins the numbers with ", ".
  const std::string numbers = GetCertificatenbrs();
  std::string unpacked;
  std::size_t start = 0;
  // The test is `<=` so that a piece after a trailing comma is still visited: for "A," the second
  // pass starts at 2, the text's size, where `substr` is still valid and gives an empty piece. An
  // empty column makes one pass with an empty piece.
  while (start <= numbers.size()) {
    const std::size_t comma = numbers.find(',', start);
    const std::size_t end = comma == std::string::npos ? numbers.size() : comma;
    // Depends on the position, not on `unpacked` being non-empty, so an empty first piece still
    // gets its separator and the numbers keep their places.
    if (start > 0) unpacked += ", ";
    unpacked += TCEMGraveUtils::UnpackDeedOrCertNbr(rtl::Trim(numbers.substr(start, end - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return unpacked;
}

std::string TQvListQvContact::GetDeceasedStr() const {
  // Any value other than "Y" or "y", an empty one included, reads as living.
  return rtl::UpperCase(GetDeceased()) == "Y" ? "Deceased" : "Living";
}

std::string TQvListQvContact::GetPhoneStr() const { return PhoneWithoutEmptyMask(GetPhone()); }
std::string TQvListQvContact::GetFaxStr() const { return PhoneWithoutEmptyMask(GetFax()); }
std::string TQvListQvContact::GetMobilePhoneStr() const {
  return PhoneWithoutEmptyMask(GetMobilePhone());
}

}  // namespace cem
