/*
 * Contacts are read in two ways. ReadContactsFromView and ReadContactsFromStore build rows of
 * their own, one from SQL run by ForEachRow and the other from a finder's list, and both finish
 * with AddEntryFirst. The two type-ahead readers split the text with SplitTyped, turn it into
 * where and order texts, and return the finder's list as it is. Typed names enter the statements
 * through PrefixPattern.
 */
#include "cem/rules/QVComboOwnersSql.h"

#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboLookupSql.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "commons/ibx/IBQuery.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Last name (before the first comma) and first name (after it), upper-cased.
std::pair<std::string, std::string> SplitTyped(const std::string& search_text) {
  const std::string upper = rtl::AnsiUpperCase(search_text);
  const std::size_t comma = upper.find(',');
  if (comma == std::string::npos) return {rtl::Trim(upper), std::string()};
  // "Smith, Jo" gives SMITH and JO. Only the first comma splits, so a later one stays in the first
  // name.
  return {rtl::Trim(upper.substr(0, comma)), rtl::Trim(upper.substr(comma + 1))};
}

void AddEntryFirst(std::vector<TContactListRow>& rows, bool add_entry) {
  // The entry goes in after the reading, so it comes on top of the limit and is present even when
  // no contact was found.
  if (add_entry) rows.insert(rows.begin(), {-1, kAddNewEntry, std::string(kAddNewEntry) + ";;"});
}

}  // namespace

int CountContacts(TStorage& store) {
  return CountRows(store, "Select count(*) from qv_contacts Where Contact_ID > 0");
}

std::vector<TContactListRow> ReadContactsFromView(TStorage& store, const std::string& search_text,
                                                  int limit, bool add_entry) {
  // A comma separates the last name from the rest: only the last name counts.
  const std::string text = search_text.substr(0, search_text.find(','));
  // Nothing but spaces before the comma counts as blank, so ",Jo" lists the contacts without a
  // name condition.
  const bool blank = rtl::Trim(text).empty();
  std::vector<TContactListRow> rows;
  const std::string probe =
      blank ? "select first 1 contact_id from qv_contacts where contact_id > 0 "
            : "select first 1 contact_id from qv_contacts where contact_id > 0  and "
              "Last_Name_Upper like " +
                  PrefixPattern(text, 5);
  bool any = false;
  // The probe looks for a single matching contact first. Without one the list view is not queried
  // at all, and the result holds at most the add entry.
  ForEachRow(store, probe, [&any](ibx::TIBQuery&) { any = true; });
  if (any) {
    std::string fields =
        " contact_id, first_name, suffix, last_name, title, address1, address2, city, state, "
        "zipcode ";
    // With limit 20 the column list is replaced by "first 20 *", so the view itself must supply
    // each column read by name below. A placeholder row among the 20 is skipped later and leaves
    // 19.
    if (limit != 0) fields = " first " + std::to_string(limit) + " * ";
    const std::string order =
        " order by Last_Name_Upper, title_upper, First_Name_Upper, Suffix_upper, Contact_ID ";
    // The pattern is the same as in the probe: "Johnson" is cut to JOHNS, so Johnston is listed as
    // well.
    const std::string sql = blank ? "select" + fields + "from qv_list_qv_contacts " + order
                                  : "select" + fields +
                                        "from qv_list_qv_contacts   where Last_Name_Upper like " +
                                        PrefixPattern(text, 5) + order;
    ForEachRow(store, sql, [&rows](ibx::TIBQuery& row) {
      TContactListRow contact;
      contact.Id = row.FieldByName("CONTACT_ID").AsInteger();
      // The address book's placeholder row (id 0) is no one to choose.
      if (contact.Id == 0) return;
      contact.SortName = TQVNameAddrParserExec::SortNameIs(
          row.FieldByName("FIRST_NAME").AsString(), row.FieldByName("SUFFIX").AsString(),
          row.FieldByName("LAST_NAME").AsString(), row.FieldByName("TITLE").AsString());
      const std::string city_line = TQVNameAddrParserExec::CitySTZipIs(
          row.FieldByName("CITY").AsString(), row.FieldByName("STATE").AsString(),
          row.FieldByName("ZIPCODE").AsString());
      contact.Value =
          contact.SortName + ";" + row.FieldByName("ADDRESS1").AsString() + ";" + city_line;
      rows.push_back(std::move(contact));
    });
  }
  AddEntryFirst(rows, add_entry);
  return rows;
}

std::vector<TContactListRow> ReadContactsFromStore(TStorage& store, bool add_entry) {
  std::vector<TContactListRow> rows;
  TQvContacts* contacts =
      TQvContacts_ByCreateFirstPage(store, kAllRows, "Contact_ID > 0",
                                    "Last_Name_Upper, First_Name_Upper, Suffix_Upper, contact_id");
  if (contacts != nullptr) {
    for (int i = 0; i < contacts->Count(); ++i) {
      const auto* contact = dynamic_cast<const TCEMContact*>(contacts->GetItem(i));
      // The name and address getters are called on TCEMContact, so an item of another type is left
      // out.
      if (contact == nullptr) continue;
      rows.push_back({contact->GetContactId(), contact->GetSortName(),
                      contact->GetSortName() + ";" + contact->GetAddress1Str() + ";" +
                          contact->GetCitySTZip()});
    }
  }
  AddEntryFirst(rows, add_entry);
  return rows;
}

TQvContacts* ReadOwnersWhileTyping(TStorage& store, const std::string& search_text, int page_size) {
  const auto [last, first] = SplitTyped(search_text);
  const std::string from =
      "From QV_CONTACTS join QV_CONTACTS_DEEDS on (QV_CONTACTS_DEEDS.CONTACT_ID = "
      "QV_CONTACTS.CONTACT_ID) ";
  // The join can only return people with a deeds row, and this condition narrows them to owners.
  // It starts with "Where" because the finder below takes the from and where parts as one text.
  std::string where = "Where (QV_CONTACTS_DEEDS.ISOWNER = 'Y')";
  std::string order;
  if (!last.empty()) {
    where += " and Last_Name_upper like " + PrefixPattern(last, 5);
    // "Johnson, Mary" searches for JOHNS and MAR. A first name typed without a last name is
    // ignored, since this test sits inside the last-name branch.
    if (!first.empty()) where += " and First_Name_upper like " + PrefixPattern(first, 3);
    order = "Last_Name_Upper, First_Name_Upper";
  } else {
    where += " and Last_Name_Upper > ''";
  }
  return TQvContacts_ByCreateFirstPageSQL(store, from + where, page_size, order);
}

TQvContacts* ReadContactsWhileTyping(TStorage& store, const std::string& search_text,
                                     int page_size) {
  const auto [last, first] = SplitTyped(search_text);
  std::string where = "Last_Name_Upper > ''";
  std::string order;
  // The prefix replaces the default condition instead of adding to it, and the order is set only
  // here: a blank last name passes an empty order to the finder. "Johnson, Mary" searches for JOH
  // and MAR.
  if (!last.empty()) {
    where = "Last_Name_upper like " + PrefixPattern(last, 3);
    if (!first.empty()) where += " and First_Name_upper like " + PrefixPattern(first, 3);
    order = "Last_Name_Upper, First_Name_Upper";
  }
  return TQvContacts_ByCreateFirstPage(store, page_size, where, order);
}

}  // namespace cem
