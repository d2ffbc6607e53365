/*
 * Turns the contact criteria into a where text and a join text for the contacts list. GetWhere
 * gathers conditions on the contact itself directly, and those on roles, deeds and service items
 * as fragments that become "in (select ...)" subqueries. It also sets the join switches that
 * GetJoin reads, so GetWhere has to run first with the same alias; GetWhereAndJoin keeps that
 * order. RecordCountIs counts the rows that both texts select.
 */
#include "cem/search/QVMCWSearchCriteria.h"

#include <utility>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/DatabaseUpperCase.h"
#include "cem/search/QVCSWSearchCriteria.h"
#include "cem/search/QVMGWSearchCriteria.h"
#include "cem/search/SearchRules.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Same order as the enumerators of TQVContactStatus, and the next table follows
// TQVGraveLocationType; a new enumerator needs its name at the same position.
const std::string_view kContactStatusNames[3] = {"csAll", "csLiving", "csDeceased"};
const std::string_view kLocationTypeNames[4] = {"gltOwner", "gltReserved", "gltIntParty",
                                                "gltNone"};

// A blank alias stands for the contacts view itself, so that join conditions can still name their
// left side.
std::string SourceName(std::string_view alias) {
  return rtl::Trim(alias).empty() ? std::string(table_names::lower::kQvListQvContacts)
                                  : std::string(alias);
}

// Skips blank pieces, so callers can pass the result of a range or yes/no helper without testing
// it first.
void And(std::string& text, const std::string& piece) {
  if (!rtl::Trim(piece).empty()) zin::AppendDelimited(text, piece, " and ");
}

// The range condition as one quoted argument of a procedure call.
std::string ProcArgument(const std::string& range) { return zin::SqlQuote(range); }

}  // namespace

using K = TQVMCWSearchCriteria;
RTL_IMPLEMENT_CLASS(
    TQVMCWSearchCriteria, TCEMSearchCriteria, FieldProp("LastName", &K::LastName),
    FieldProp("FirstName", &K::FirstName), FieldProp("RoleID", &K::RoleID),
    FieldProp("DeedNbr", &K::DeedNbr), FieldProp("BeginLastName", &K::BeginLastName),
    FieldProp("EndLastName", &K::EndLastName), FieldProp("BeginFirstName", &K::BeginFirstName),
    FieldProp("EndFirstName", &K::EndFirstName), FieldProp("BeginDeedNbr", &K::BeginDeedNbr),
    FieldProp("EndDeedNbr", &K::EndDeedNbr), DateFieldProp("BeginDateofDeed", &K::BeginDateofDeed),
    DateFieldProp("EndDateofDeed", &K::EndDateofDeed),
    DateFieldProp("BeginPurchaseDate", &K::BeginPurchaseDate),
    DateFieldProp("EndPurchaseDate", &K::EndPurchaseDate),
    DateFieldProp("BeginPaymentDate", &K::BeginPaymentDate),
    DateFieldProp("EndPaymentDate", &K::EndPaymentDate),
    FieldProp("SalesAgentList", &K::SalesAgentList), FieldProp("EmailAddr", &K::EmailAddr),
    FieldProp("Resident", &K::Resident), FieldProp("ShowDuplicatesOnly", &K::ShowDuplicatesOnly),
    FieldProp("RoleIDs", &K::RoleIDs),
    EnumFieldProp("ContactStatus", "TQVContactStatus", kContactStatusNames, &K::ContactStatus),
    FieldProp("CemRangeCemCode", &K::CemRangeCemCode), FieldProp("CemRangeSQL", &K::CemRangeSQL),
    FieldProp("CemRangeDoJoin", &K::CemRangeDoJoin), FieldProp("FormerName", &K::FormerName),
    EnumFieldProp("GraveLocationType", "TQVGraveLocationType", kLocationTypeNames,
                  &K::GraveLocationType),
    FieldProp("ServPlanCemRangeSQL", &K::ServPlanCemRangeSQL),
    FieldProp("ServiceItemsList", &K::ServiceItemsList), YesNoAllProp("Active", &K::Active),
    YesNoAllProp("Paid", &K::Paid), rtl::ObjectProp("NoteSearchCriteria", &K::NoteSearchCriteria),
    FieldProp("UDFSQL", &K::UDFSQL), FieldProp("UDFDateSQL", &K::UDFDateSQL))

TQVMCWSearchCriteria::TQVMCWSearchCriteria()
    : FNoteSearchCriteria(std::make_unique<TQVNoteSearchCriteria>()) {}

void TQVMCWSearchCriteria::Clear() {
  // The explicit ids are not among the registered properties, so they are emptied separately.
  FIDs.Clear();
  ClearPublished();
  RoleID = 0;
  ContactStatus = TQVContactStatus::csAll;
  // gltNone is not the first enumerator and differs from the gltOwner of a new object. With it
  // GetWhere turns on none of the three grave joins, even when CemRangeSQL is given.
  GraveLocationType = TQVGraveLocationType::gltNone;
  FNoteSearchCriteria->Clear();
}

void TQVMCWSearchCriteria::Assign(const rtl::TPersistent* source) {
  const auto* other = dynamic_cast<const TQVMCWSearchCriteria*>(source);
  if (other == nullptr) {
    TCEMSearchCriteria::Assign(source);
    return;
  }
  FIDs.Assign(other->FIDs);
  AssignPublished(*other);
  // Each object owns its note criteria, so the contents are copied and the pointer stays.
  FNoteSearchCriteria->Assign(other->FNoteSearchCriteria.get());
}

// Stored as text because OrExplicitKeys takes a string list; the ids end up as quoted literals.
void TQVMCWSearchCriteria::AddIDToWhereClause(int id) { FIDs.Add(zin::SqlInt(id)); }

std::string TQVMCWSearchCriteria::GetWhere(std::string_view table_alias) {
  // Starts from no joins, or a switch set by an earlier call would add a join that the present
  // criteria don't ask for.
  FJoinToOwnerProc = FJoinToReservedProc = FJoinToCareTakerProc = FJoinToDupProc = false;
  const auto q = [table_alias](std::string_view column) {
    return QualifiedFieldName(column, table_alias);
  };
  const auto packed_deed = [](const std::string& nbr) {
    return zin::SqlQuote(DatabaseUpperCase(search_rules::PackCertificateNbr(nbr)));
  };
  // Fragments for the related tables. They stay apart until the end, because the conditions on one
  // table must be met together by one row inside a single subquery.
  std::string roles, deeds, services, items;
  // Keeps the where text from ever being empty, so the note condition further down can be added
  // with a plain " and ".
  std::string where = q("Contact_ID") + " > 0";
  if (Given(LastName)) {
    And(where,
        q("Last_Name_Upper") + " STARTING WITH " + zin::SqlQuote(DatabaseUpperCase(LastName)));
  }
  if (Given(FirstName)) {
    And(where,
        q("First_Name_Upper") + " STARTING WITH " + zin::SqlQuote(DatabaseUpperCase(FirstName)));
  }
  if (RoleID != 0) And(roles, "Role_ID = " + zin::SqlInt(RoleID));
  if (Given(DeedNbr)) And(deeds, "certificatenbr_upper = " + packed_deed(DeedNbr));
  // Last and first names are two independent ranges, not one sorted order. From Adams, John to
  // Baker, Paul leaves out Allen, Zoe: Allen lies between the last names, but Zoe comes after
  // Paul.
  if (Given(BeginLastName) || Given(EndLastName) || Given(BeginFirstName) || Given(EndFirstName)) {
    const int width = search_rules::AllNamesWidth();
    And(where, GetStringRangeSQL(DatabaseUpperCase(BeginLastName), DatabaseUpperCase(EndLastName),
                                 q("Last_Name_Upper"), width, 'Z'));
    And(where, GetStringRangeSQL(DatabaseUpperCase(BeginFirstName), DatabaseUpperCase(EndFirstName),
                                 q("First_Name_Upper"), width, 'Z'));
  }
  if (Given(BeginDeedNbr)) And(deeds, "cd.CertificateNbr_Upper >= " + packed_deed(BeginDeedNbr));
  if (Given(EndDeedNbr)) And(deeds, "cd.CertificateNbr_Upper <= " + packed_deed(EndDeedNbr));
  // The cd prefix is the alias of cemdeed in the deeds subquery below, which is why the caller's
  // alias is not used here.
  And(deeds, GetDateRangeSQL("cd.DateofDeed", BeginDateofDeed, EndDateofDeed));
  And(deeds, GetDateRangeSQL("cd.OriginalPurchaseDate", BeginPurchaseDate, EndPurchaseDate));
  And(deeds, GetDateRangeSQL("cd.Payment_Date", BeginPaymentDate, EndPaymentDate));
  if (Given(SalesAgentList)) And(deeds, "cd.SalesAgentCode in (" + SalesAgentList + ")");
  // EmailAddr is a switch, not an address to match. Rows with a null Email drop out too, since a
  // comparison with null is not true in SQL.
  if (EmailAddr) And(where, q("Email") + " <> " + zin::SqlQuote(""));
  if (Resident) And(where, q("Is_Resident") + " = " + zin::SqlQuote("Y"));
  // Adds no condition: the restriction comes only from the join, so a caller using the where text
  // alone would not get it.
  if (ShowDuplicatesOnly) FJoinToDupProc = true;
  if (Given(RoleIDs)) And(roles, "Role_ID in (" + RoleIDs + ")");
  if (ContactStatus == TQVContactStatus::csLiving) {
    And(where, q("Deceased") + " = " + zin::SqlQuote("N"));
  } else if (ContactStatus == TQVContactStatus::csDeceased) {
    And(where, q("Deceased") + " = " + zin::SqlQuote("Y"));
  }
  if (Given(FormerName)) And(where, GetLikeSQL(q("FormerName_Upper"), FormerName));
  // At most one switch is set, by location type. The range itself is not part of the where text;
  // GetJoin passes it to the chosen procedure.
  if (Given(CemRangeSQL)) {
    FJoinToOwnerProc = GraveLocationType == TQVGraveLocationType::gltOwner;
    FJoinToReservedProc = GraveLocationType == TQVGraveLocationType::gltReserved;
    FJoinToCareTakerProc = GraveLocationType == TQVGraveLocationType::gltIntParty;
  }
  if (Given(ServPlanCemRangeSQL)) And(services, ServPlanCemRangeSQL);
  if (Given(ServiceItemsList)) {
    And(items, " QV_SERVICE_ITEM_ID in ( " + rtl::Trim(ServiceItemsList) + ") ");
  }
  And(services, YesNoCondition(" Paid_Yn", Paid));
  And(services, YesNoCondition(" Active_Yn", Active));
  // The notes get the source's name even for a blank alias: qv_notes has
  // CONTACT_ID too, so a bare column would be ambiguous in the join.
  const std::string notes = FNoteSearchCriteria->GetWhere(SourceName(table_alias));
  if (!notes.empty()) where += " and " + notes;
  if (Given(UDFSQL)) And(where, UDFSQL);
  if (Given(UDFDateSQL)) And(where, UDFDateSQL);
  // RoleID and RoleIDs must hold for the same role row. RoleID 3 with RoleIDs "5,7" gives "Role_ID
  // = 3 and Role_ID in (5,7)", which no row meets.
  if (!roles.empty()) {
    And(where, " " + q("contact_id") + " in (select contact_id from qv_contact_roles " + "where " +
                   roles + ")");
  }
  // One subquery for all deed criteria, so a single deed has to meet them all. CemRangeCemCode
  // only narrows this subquery and does not start one by itself.
  if (!deeds.empty()) {
    std::string select =
        "select ccd.Contact_ID from cemdeed cd join qv_contacts_deeds ccd on cd.deedcemcode = "
        "ccd.deedcemcode and cd.deednbr = ccd.deednbr where " +
        deeds;
    if (!CemRangeCemCode.empty())
      select += " and ccd.DeedCemcode = " + zin::SqlQuote(CemRangeCemCode);
    And(where, q("Contact_ID") + " in (" + select + ")");
  }
  // Must come before the test of services: the item list is nested into that fragment, and may be
  // the only thing in it.
  if (!items.empty()) {
    And(services, "QV_SERVICE_ITEM_ID in (select QV_SERVICE_ITEM_ID from qv_service_items where " +
                      items + ") ");
  }
  if (!services.empty()) {
    And(where, q("Contact_ID") + " in (select Contact_ID from " +
                   "qv_contact_service_items where " + services + ") ");
  }
  // The explicit contacts go last, as one alternative to every condition
  // above, so that those conditions filter the other contacts while the
  // explicit ones are shown whatever they say.
  if (FIDs.Count() > 0) where = OrExplicitKeys(where, q("Contact_ID"), FIDs);
  return where;
}

// Reads the switches left by the last GetWhere; called before it, or with another alias, the join
// would not fit the where text.
std::string TQVMCWSearchCriteria::GetJoin(std::string_view table_alias) {
  const std::string a = SourceName(table_alias);
  std::string join = FNoteSearchCriteria->GetJoin(a);
  // The procedure is joined without an alias, so its own name qualifies its Contact_ID.
  const auto proc_join = [&](const std::string& proc, const std::string& range) {
    return " JOIN " + proc + "(" + ProcArgument(range) + ") ON (" + a + ".Contact_ID = " + proc +
           ".Contact_ID) ";
  };
  if (FJoinToOwnerProc) join += proc_join("qv_contacts_for_plot", CemRangeSQL);
  // The range is written for the alias cd and bare level columns, while this procedure expects p.
  // So "(Level2 >= 'B')" becomes "(p.Level2 >= 'B')"; a level name not directly after an opening
  // parenthesis is left as it is.
  if (FJoinToReservedProc) {
    std::string range = zin::StrReplaceAll(CemRangeSQL, "cd.DeedCemCode", "p.Code");
    for (const char* level : {"Level2", "Level3", "Level4", "Level5"}) {
      range = zin::StrReplaceAll(range, std::string("(") + level, std::string("(p.") + level);
    }
    join += proc_join("QV_CONTACTS_FOR_RESERVED", range);
  }
  // Here only the cemetery column is renamed; the level columns pass through unchanged.
  if (FJoinToCareTakerProc) {
    join += proc_join("QV_CONTACTS_FOR_CARETAKERS",
                      zin::StrReplaceAll(CemRangeSQL, "cd.DeedCemCode", "ccr.OccCemCode"));
  }
  // Matches on the upper-case last and first name together, so neither name is enough alone.
  if (FJoinToDupProc) {
    join += " join qv_duplicate_contacts dupc on " + a +
            ".last_name_upper = " + "dupc.last_name_upper and " + a +
            ".first_name_upper = " + "dupc.first_name_upper ";
  }
  return join;
}

void TQVMCWSearchCriteria::GetWhereAndJoin(std::string_view table_alias, std::string& where_sql,
                                           std::string& join_sql) {
  // The order matters: GetWhere sets the switches that GetJoin reads.
  where_sql = GetWhere(table_alias);
  join_sql = GetJoin(table_alias);
  zin::DebugTrace("WhereSQL = " + where_sql, 0);
  zin::DebugTrace("JoinSQL = " + join_sql, 0);
}

// The service conditions of GetWhere as a flat text without subqueries or alias, for a query that
// reads the service items directly. It may be empty, so the caller must check before writing
// "where".
std::string TQVMCWSearchCriteria::GetServicePlanSQL(std::string_view) const {
  std::string result;
  if (Given(ServPlanCemRangeSQL)) And(result, ServPlanCemRangeSQL);
  if (Given(ServiceItemsList)) {
    And(result, " QV_SERVICE_ITEM_ID in ( " + rtl::Trim(ServiceItemsList) + ") ");
  }
  And(result, YesNoCondition(" Paid_Yn", Paid));
  And(result, YesNoCondition(" Active_Yn", Active));
  return result;
}

// Passes the view's name as the alias, matching the from clause below. count(*) counts joined
// rows, so a contact matched twice by a join counts twice.
int TQVMCWSearchCriteria::RecordCountIs(TStorage* store) {
  std::string where;
  std::string join;
  GetWhereAndJoin(table_names::lower::kQvListQvContacts, where, join);
  std::string sql = "select count(*) from qv_list_qv_contacts " + join;
  if (!where.empty()) sql += " WHERE " + where;
  return CountOn(store != nullptr ? *store : *CemStorage(), sql);
}

}  // namespace cem
