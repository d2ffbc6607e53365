/*
 * Turns the grave criteria into a where text and a join text for the grave list, and holds the
 * list of explicit graves and the counting helper shared with the contacts criteria. GetWhere
 * writes conditions and sets a switch for each extra source they need; GetJoin then writes the
 * joins for those switches, so it must follow GetWhere with the same alias. Reserved names,
 * contact names and service items leave no condition in the where text: they travel only as
 * procedure arguments in the join.
 */
#include "cem/search/QVMGWSearchCriteria.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/DatabaseUpperCase.h"
#include "cem/search/SearchRules.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace cem {

using G = TQVMGWSearchCriteria;
RTL_IMPLEMENT_CLASS(
    TQVMGWSearchCriteria, TCEMSearchCriteria, FieldProp("CemeteryCode", &G::CemeteryCode),
    FieldProp("Status", &G::Status), FieldProp("CemRangeSQL", &G::CemRangeSQL),
    FieldProp("StatusList", &G::StatusList), DateFieldProp("BeginStatusDate", &G::BeginStatusDate),
    DateFieldProp("EndStatusDate", &G::EndStatusDate), FieldProp("SiteTypeList", &G::SiteTypeList),
    FieldProp("BeginOccLastName", &G::BeginOccLastName),
    FieldProp("EndOccLastName", &G::EndOccLastName),
    FieldProp("BeginRsvdLastName", &G::BeginRsvdLastName),
    FieldProp("EndRsvdLastName", &G::EndRsvdLastName),
    FieldProp("BeginRsvdFirstName", &G::BeginRsvdFirstName),
    FieldProp("EndRsvdFirstName", &G::EndRsvdFirstName),
    FieldProp("BeginOccFirstName", &G::BeginOccFirstName),
    FieldProp("EndOccFirstName", &G::EndOccFirstName),
    FieldProp("BeginContactLastname", &G::BeginContactLastname),
    FieldProp("EndContactLastname", &G::EndContactLastname),
    FieldProp("BeginContactFirstname", &G::BeginContactFirstname),
    FieldProp("EndContactFirstname", &G::EndContactFirstname),
    FieldProp("BeginDeedNbr", &G::BeginDeedNbr), FieldProp("EndDeedNbr", &G::EndDeedNbr),
    FieldProp("Veteran", &G::Veteran), FieldProp("Resident", &G::Resident),
    FieldProp("OccResident", &G::OccResident), FieldProp("CasketVaultList", &G::CasketVaultList),
    FieldProp("BranchesList", &G::BranchesList), FieldProp("ErasList", &G::ErasList),
    FieldProp("BurialTypesList", &G::BurialTypesList),
    FieldProp("OccCauseofDeath", &G::OccCauseofDeath),
    FieldProp("ServiceItemsList", &G::ServiceItemsList), YesNoAllProp("Active", &G::Active),
    YesNoAllProp("Paid", &G::Paid), FieldProp("PurchasePlanList", &G::PurchasePlanList),
    FieldProp("MemorialCompanyList", &G::MemorialCompanyList),
    FieldProp("PerpCarePlanList", &G::PerpCarePlanList),
    FieldProp("MemorialTypesList", &G::MemorialTypesList),
    FieldProp("Manufacturer", &G::Manufacturer), FieldProp("Material", &G::Material),
    DateFieldProp("BeginDatePlaced", &G::BeginDatePlaced),
    DateFieldProp("EndDatePlaced", &G::EndDatePlaced),
    DateFieldProp("BeginPurchaseDate", &G::BeginPurchaseDate),
    DateFieldProp("EndPurchaseDate", &G::EndPurchaseDate),
    DateFieldProp("BeginPaymentDate", &G::BeginPaymentDate),
    DateFieldProp("EndPaymentDate", &G::EndPaymentDate), FieldProp("GraveUDFSQL", &G::GraveUDFSQL),
    FieldProp("GraveUDFDateSQL", &G::GraveUDFDateSQL), FieldProp("DeedUDFSQL", &G::DeedUDFSQL),
    FieldProp("DeedUDFDateSQL", &G::DeedUDFDateSQL), FieldProp("OccUDFSQL", &G::OccUDFSQL),
    rtl::ObjectProp("NoteSearchCriteria", &G::NoteSearchCriteria))

namespace {

// The grave list view unless the caller names another source.
std::string SourceName(std::string_view alias) {
  return rtl::Trim(alias).empty() ? std::string(table_names::lower::kQvListCemplot)
                                  : std::string(alias);
}

// Adds a condition with " and " unless its trimmed text is empty.
void And(std::string& text, const std::string& piece) {
  if (!rtl::Trim(piece).empty()) zin::AppendDelimited(text, piece, " and ");
}

}  // namespace

// Each grave is a separate heap object, so a pointer from Items stays valid while more graves are
// added; Clear and Assign end it.
void TGraveList::Add(std::string l1, std::string l2, std::string l3, std::string l4,
                     std::string l5) {
  FGraves.push_back(std::make_unique<TGrave>(
      TGrave{std::move(l1), std::move(l2), std::move(l3), std::move(l4), std::move(l5)}));
}

void TGraveList::Assign(const TGraveList& other) {
  // Without this, assigning a list to itself would empty it before the copy.
  if (&other == this) return;
  FGraves.clear();
  for (const auto& grave : other.FGraves) FGraves.push_back(std::make_unique<TGrave>(*grave));
}

const TGrave* TGraveList::Items(int index) const {
  // Gives null for an index out of range. The list keeps ownership of what it returns.
  if (index < 0 || index >= Count()) return nullptr;
  return FGraves[static_cast<std::size_t>(index)].get();
}

// Runs the count in a transaction of its own, leaving the caller's work alone. The SQL must return
// one row with the number in its first field, as "select count(*)" does. A failure is passed on
// after the transaction has been ended.
int CountOn(TStorage& store, const std::string& sql) {
  auto transaction = store.GetNewTransaction();
  // Declared after the transaction it uses, so it is destroyed first.
  auto query = store.GetNewQuery(transaction.get());
  transaction->StartTransaction();
  try {
    query->SetSQLText(sql);
    query->Open();
    const int count = query->Fields(0).AsInteger();
    query->Close();
    // Closing the last query may already have ended the transaction.
    if (transaction->Active()) transaction->Commit();
    return count;
  } catch (...) {
    // The count only reads: committing after a failed statement ends the
    // transaction as the successful path does; the error goes on.
    if (transaction->Active()) transaction->Commit();
    throw;
  }
}

TQVMGWSearchCriteria::TQVMGWSearchCriteria()
    : FNoteSearchCriteria(std::make_unique<TQVNoteSearchCriteria>()) {}

void TQVMGWSearchCriteria::Clear() {
  ClearPublished();
  FGraveList.Clear();
  FNoteSearchCriteria->Clear();
}

// Clear has to come first, as it would wipe the primary cemetery's code again. If that default is
// switched off, the filter starts without a cemetery.
void TQVMGWSearchCriteria::SetDefaultFilter() {
  Clear();
  if (search_rules::DefaultToPrimary()) CemeteryCode = search_rules::PrimaryCemCode();
}

void TQVMGWSearchCriteria::Assign(const rtl::TPersistent* source) {
  const auto* other = dynamic_cast<const TQVMGWSearchCriteria*>(source);
  if (other == nullptr) {
    TCEMSearchCriteria::Assign(source);
    return;
  }
  AssignPublished(*other);
  // The two geo id lists are not registered properties, so AssignPublished doesn't cover them.
  GeoIds = other->GeoIds;
  PlotGeoIds = other->PlotGeoIds;
  // Copies every grave, so the two objects share none.
  FGraveList.Assign(other->FGraveList);
  FNoteSearchCriteria->Assign(other->FNoteSearchCriteria.get());
}

// The levels are kept exactly as passed; GetWhere compares them with the stored columns, so they
// need the same padding as those.
void TQVMGWSearchCriteria::AddGraveToWhereClause(std::string l1, std::string l2, std::string l3,
                                                 std::string l4, std::string l5) {
  FGraveList.Add(std::move(l1), std::move(l2), std::move(l3), std::move(l4), std::move(l5));
}

void TQVMGWSearchCriteria::GetWhereAndJoin(std::string_view table_alias, std::string& where_sql,
                                           std::string& join_sql, bool skip_deed_join) {
  // GetWhere first: it sets the switches that decide what GetJoin adds.
  where_sql = GetWhere(table_alias);
  join_sql = GetJoin(table_alias, skip_deed_join);
  zin::DebugTrace("WhereSQL = " + where_sql, 0);
  zin::DebugTrace("JoinSQL = " + join_sql, 0);
}

std::string TQVMGWSearchCriteria::GetWhere(std::string_view table_alias) {
  // Every switch is reset, or a join from an earlier call would linger and drop or multiply rows.
  FJoinToCemOcc = FJoinToQvContacts = FJoinToDeeds = FJoinToDeedsForContactsSP = false;
  FJoinForRsvdNamesSP = FJoinToServiceItemSP = FJoinToGeoIds = FJoinToPlotGeoIds = false;
  const auto q = [table_alias](std::string_view column) {
    return QualifiedFieldName(column, table_alias);
  };
  const std::string source = SourceName(table_alias);
  // Conditions on the occupant are split: names are tested on the joined CEMOCC row, the rest go
  // into a subquery on CEMOcc. Both kinds are added near the end.
  std::string occ_names, occ_conditions, contact_conditions, deed_conditions;

  const std::string blank = zin::SqlQuote(search_rules::BlankCemLevel());
  // The first condition asks that at least one of Level2 to Level5 is not blank, so a row with
  // only its first level filled is left out. It also keeps the text from being empty, which the
  // geo id conditions rely on.
  std::string where = "(";
  for (const char* level : {"Level2", "Level3", "Level4"}) {
    where += "(" + q(level) + " <> " + blank + ") or ";
  }
  where += "(" + q("Level5") + " <> " + blank + "))";

  if (Given(CemeteryCode)) And(where, " " + q("code") + " = " + zin::SqlQuote(CemeteryCode));
  if (Given(Status)) And(where, q("statuscode") + " = " + zin::SqlQuote(Status));
  // Goes in as written, so its column names must suit the source the caller joins.
  if (Given(CemRangeSQL)) And(where, " " + CemRangeSQL + " ");
  if (Given(StatusList)) And(where, " " + q("StatusCode") + " in (" + StatusList + ")");
  And(where, GetDateRangeSQL(q("DateofStatus"), BeginStatusDate, EndStatusDate));
  if (Given(SiteTypeList)) And(where, " " + q("SiteTypeCode") + " in (" + SiteTypeList + ")");
  // One bound out of the four is enough to need the procedure; GetJoin passes all four to it.
  if (Given(BeginRsvdLastName) || Given(EndRsvdLastName) || Given(BeginRsvdFirstName) ||
      Given(EndRsvdFirstName)) {
    FJoinForRsvdNamesSP = true;
  }
  // The width is asked for only when an occupant name bound is given.
  const int names_width = (Given(BeginOccLastName) || Given(EndOccLastName) ||
                           Given(BeginOccFirstName) || Given(EndOccFirstName))
                              ? search_rules::AllNamesWidth()
                              : 0;
  for (const auto& [begin, end, column] :
       {std::tuple{&BeginOccLastName, &EndOccLastName, "OcclName_Upper"},
        std::tuple{&BeginOccFirstName, &EndOccFirstName, "OccfName_Upper"}}) {
    const std::string range = GetStringRangeSQL(DatabaseUpperCase(*begin), DatabaseUpperCase(*end),
                                                column, names_width, 'Z');
    // The join depends on the range text actually produced, not on the fields alone, so blank
    // bounds cost no join.
    if (!rtl::Trim(range).empty()) {
      FJoinToCemOcc = true;
      And(occ_names, range);
    }
  }
  // As with reserved names, the bounds themselves are used only in GetJoin.
  if (Given(BeginContactLastname) || Given(EndContactLastname) || Given(BeginContactFirstname) ||
      Given(EndContactFirstname)) {
    FJoinToDeedsForContactsSP = true;
  }
  // A blank bound stays empty instead of being packed, so an open end is not turned into a real
  // limit.
  const auto packed_deed = [](const std::string& nbr) {
    return Given(nbr) ? DatabaseUpperCase(search_rules::PackCertificateNbr(nbr)) : std::string();
  };
  And(where, GetStringRangeSQL(packed_deed(BeginDeedNbr), packed_deed(EndDeedNbr),
                               q("CERTIFICATENBR_UPPER_DN"), 0, 'Z'));
  if (Veteran) And(occ_conditions, "OccVeteran = " + zin::SqlQuote("Y"));
  // Concerns the contacts linked to the grave's deed and needs the QV_CONTACTS join; OccResident
  // below concerns the occupant and goes into the CEMOcc subquery.
  if (Resident) {
    FJoinToQvContacts = true;
    And(contact_conditions, " qv_contacts.Is_Resident = " + zin::SqlQuote("Y"));
  }
  if (OccResident) And(occ_conditions, "OccResident = " + zin::SqlQuote("Y"));
  if (Given(CasketVaultList)) And(occ_conditions, "CEMOCC.CvTypeCode in (" + CasketVaultList + ")");
  if (Given(BranchesList)) {
    And(occ_conditions, "CEMOCC.ServiceBranchCode in (" + BranchesList + ")");
  }
  if (Given(ErasList)) And(occ_conditions, "CEMOCC.OccEra in (" + ErasList + ")");
  if (Given(BurialTypesList)) {
    And(occ_conditions, "CEMOCC.BurialTypeCode in (" + BurialTypesList + ")");
  }
  if (Given(OccCauseofDeath)) {
    And(occ_conditions, "CEMOCC.OccCauseofDeath_Upper STARTING WITH " +
                            zin::SqlQuote(DatabaseUpperCase(OccCauseofDeath)));
  }
  // Active and Paid count as criteria unless they are qvAll, so either one brings in the service
  // item join even without an item list.
  if (Given(ServiceItemsList) || Paid != zin::TQVYesNoAll::qvAll ||
      Active != zin::TQVYesNoAll::qvAll) {
    FJoinToServiceItemSP = true;
  }
  // These codes are columns of the grave source itself, so no join is needed.
  for (const auto& [list, column] : {std::pair{&PurchasePlanList, "PurchasePlanCode"},
                                     std::pair{&MemorialCompanyList, "MemCompanyCode"},
                                     std::pair{&PerpCarePlanList, "PerpetualCareCode"},
                                     std::pair{&MemorialTypesList, "MemTypeCode"}}) {
    if (Given(*list)) And(where, " " + q(column) + " in (" + *list + ")");
  }
  if (Given(Manufacturer)) {
    And(where, " " + q("MemManufacturer_Upper") + " STARTING WITH " +
                   zin::SqlQuote(DatabaseUpperCase(Manufacturer)));
  }
  if (Given(Material)) {
    And(where, " " + q("MemMaterial_Upper") + " STARTING WITH " +
                   zin::SqlQuote(DatabaseUpperCase(Material)));
  }
  And(where, GetDateRangeSQL(q("MemDatePlaced"), BeginDatePlaced, EndDatePlaced));
  // Purchase and payment dates belong to the deed, so a range on either one turns on the CEMDEED
  // join.
  for (const std::string& range :
       {GetDateRangeSQL("OriginalPurchaseDate", BeginPurchaseDate, EndPurchaseDate),
        GetDateRangeSQL("cemdeed.Payment_Date", BeginPaymentDate, EndPaymentDate)}) {
    if (!rtl::Trim(range).empty()) {
      FJoinToDeeds = true;
      And(deed_conditions, range);
    }
  }
  if (Given(GraveUDFSQL)) And(where, " " + GraveUDFSQL + " ");
  if (Given(GraveUDFDateSQL)) And(where, " " + GraveUDFDateSQL + " ");
  // Conditions on user-defined deed fields need the same join as the deed dates.
  for (const std::string* udf : {&DeedUDFSQL, &DeedUDFDateSQL}) {
    if (Given(*udf)) {
      FJoinToDeeds = true;
      And(deed_conditions, " " + *udf + " ");
    }
  }
  if (Given(OccUDFSQL)) And(occ_conditions, " " + OccUDFSQL + " ");
  // The notes get the source's name even for a blank alias: qv_notes has
  // PLOT_ID too, so a bare column would be ambiguous in the join.
  And(where, FNoteSearchCriteria->GetWhere(source));
  And(where, contact_conditions);
  And(where, deed_conditions);
  // Tested on the CEMOCC row that GetJoin brings in, so these conditions can't be used without the
  // join text.
  if (!occ_names.empty()) {
    And(where, occ_names);
    if (FJoinToCemOcc) And(where, " (" + source + ".OccIDNbr <> 0) ");
  }
  // The subquery also compares the cemetery code, because an occupant is identified by code and
  // number together, as in the CEMOCC join. The same number in another cemetery does not match.
  if (!occ_conditions.empty()) {
    And(where, " " + source + ".OccIDNbr in (" + "select OccIDNbr from CEMOcc where " +
                   " cemocc.occcemcode = " + source + ".code and " + occ_conditions + ")");
  }
  // The condition names a table that only the join supplies, so the switch and the condition must
  // be set together; the same goes for PlotGeoIds.
  if (!GeoIds.empty()) {
    FJoinToGeoIds = true;
    where += " and (qv_gis_geo_ids.gis_geo_id in (" + GeoIds + "))";
  }
  if (!PlotGeoIds.empty()) {
    FJoinToPlotGeoIds = true;
    where += " and (qv_map_plot_geoids.geoid in (" + PlotGeoIds + "))";
  }
  // The explicit graves go last, as one alternative to every condition above,
  // so that those conditions filter the other graves while the explicit ones
  // are shown whatever they say.
  if (FGraveList.Count() > 0) {
    std::string locations;
    // The five levels are run together without a separator, so padding matters: "A" with "12" and
    // "A1" with "2" both read "A12".
    for (int i = 0; i < FGraveList.Count(); ++i) {
      const TGrave& g = *FGraveList.Items(i);
      zin::AppendDelimited(
          locations, zin::SqlQuote(g.FLevel1 + g.FLevel2 + g.FLevel3 + g.FLevel4 + g.FLevel5), ",");
    }
    // The levels are qualified: the joins to the service-item and geo-id
    // sources bring level columns of the same names.
    std::string location;
    // Builds the same concatenation on the database side, in the same level order. A null level
    // would make the whole expression null, and the row would match no listed grave.
    for (const char* level : {"Level1", "Level2", "Level3", "Level4", "Level5"}) {
      zin::AppendDelimited(location, source + "." + level, " || ");
    }
    where = " ( " + where + " ) or " + " (" + location + " in (" + locations + ")) ";
  }
  // With explicit graves the text has an "or" at its top level; a caller adding further conditions
  // must put it in parentheses first.
  return where;
}

// Uses the switches of the last GetWhere call. Pass skip_deed_join when the surrounding query
// already joins CEMDEED, since joining it again under the same name would clash.
std::string TQVMGWSearchCriteria::GetJoin(std::string_view table_alias, bool skip_deed_join) {
  const std::string a = SourceName(table_alias);
  std::string join = FNoteSearchCriteria->GetJoin(a);
  if (FJoinToCemOcc) {
    join += " JOIN CEMOCC ON (" + a + ".CODE = CEMOCC.OCCCEMCODE) AND (" + a +
            ".OCCIDNBR = CEMOCC.OCCIDNBR) ";
  }
  const std::string deed_join = " JOIN CEMDEED ON (" + a + ".CODE = CEMDEED.DEEDCEMCODE) AND (" +
                                a + ".DEEDNBR = CEMDEED.DEEDNBR) ";
  // This branch brings its own deed join, and the "else if" keeps CEMDEED from being joined twice
  // when deed conditions are set as well.
  if (FJoinToQvContacts) {
    if (!skip_deed_join) join += deed_join;
    // Links deed to contact by cemetery code and deed number. A deed with several contacts gives a
    // row for each.
    join += " JOIN QV_CONTACTS_DEEDS ON (" + a + ".CODE = QV_CONTACTS_DEEDS.DEEDCEMCODE) AND (" +
            a + ".DEEDNBR = QV_CONTACTS_DEEDS.DEEDNBR) ";
    join += " JOIN QV_CONTACTS ON (QV_CONTACTS_DEEDS.CONTACT_ID = QV_CONTACTS.CONTACT_ID) ";
  } else if (FJoinToDeeds && !skip_deed_join) {
    join += deed_join;
  }
  // The arguments are positional: last name from and to, then first name from and to. A blank
  // bound is still passed, so that the others keep their places.
  if (FJoinToDeedsForContactsSP) {
    join += " JOIN QV_DEEDS_FOR_CONTACT_NAME(" + zin::SqlQuote(BeginContactLastname) + "," +
            zin::SqlQuote(EndContactLastname) + "," + zin::SqlQuote(BeginContactFirstname) + "," +
            zin::SqlQuote(EndContactFirstname) + ")" + " ON (" + a +
            ".CODE = QV_DEEDS_FOR_CONTACT_NAME.DEEDCEMCODE) AND (" + a +
            ".DEEDNBR = QV_DEEDS_FOR_CONTACT_NAME.DEEDNBR) ";
  }
  if (FJoinForRsvdNamesSP) {
    join += " JOIN QV_graves_for_rsvd_name(" + zin::SqlQuote(BeginRsvdLastName) + "," +
            zin::SqlQuote(EndRsvdLastName) + "," + zin::SqlQuote(BeginRsvdFirstName) + "," +
            zin::SqlQuote(EndRsvdFirstName) + ")";
    // The first pair opens with " ON (" and the following ones with " AND (", giving " ON
    // (a.Level1 = ...Level1) AND (a.Level2 = ...Level2)" and so on.
    const char* sep = " ON (";
    for (const char* level : {"Level1", "Level2", "Level3", "Level4", "Level5"}) {
      join += sep + a + "." + level + " = QV_graves_for_rsvd_name." + level + ")";
      sep = " AND (";
    }
  }
  // Positional again: item list, Active, Paid. Swapping the last two would still run but filter on
  // the wrong flag.
  if (FJoinToServiceItemSP) {
    join += " JOIN qv_service_items_for_plot(" + zin::SqlQuote(ServiceItemsList) + ", " +
            zin::SqlQuote(zin::TCrConvertEnum::QVYesNoAllEnumToType(Active)) + "," +
            zin::SqlQuote(zin::TCrConvertEnum::QVYesNoAllEnumToType(Paid)) + ") ON (" + a +
            ".Level1 = qv_service_items_for_plot.Level1) AND (" + a +
            ".Level2 = qv_service_items_for_plot.Level2) and (" + a +
            ".Level3 = qv_service_items_for_plot.Level3) and (" + a +
            ".Level4 = qv_service_items_for_plot.Level4) and (" + a +
            ".Level5 = qv_service_items_for_plot.Level5) ";
  }
  // A grave is matched on all five levels. The last one is written outside the loop because it
  // closes the parenthesis instead of adding another "and".
  if (FJoinToGeoIds) {
    join += " Join qv_gis_geo_ids on (";
    for (const char* level : {"LEVEL1", "LEVEL2", "LEVEL3", "LEVEL4"}) {
      join += a + "." + level + " = qv_gis_geo_ids." + level + " and ";
    }
    join += a + ".LEVEL5 = qv_gis_geo_ids.LEVEL5 )";
  }
  // This source is keyed by plot id, so one comparison replaces the five levels.
  if (FJoinToPlotGeoIds) {
    join += " join qv_map_plot_geoids on (" + a + ".PLOT_ID = qv_map_plot_geoids.CEMPLOT_PLOTID )";
  }
  return join;
}

int TQVMGWSearchCriteria::RecordCountIs(TStorage* store) {
  std::string where;
  std::string join;
  // The alias is the view's name, as in the from clause below, and the deed join is kept because
  // this query has no other source of CEMDEED.
  GetWhereAndJoin(table_names::lower::kQvListCemplot, where, join, false);
  // No blank is needed after the view's name, since the join pieces written in GetJoin begin with
  // one.
  std::string sql = "select count(*) from qv_list_cemplot" + join;
  if (!where.empty()) sql += " WHERE " + where;
  return CountOn(store != nullptr ? *store : *CemStorage(), sql);
}

// Gives a lower bound for each level that is filled, so gaps are allowed: a code and l3 alone give
// a condition on Code and one on Level3. With every argument blank the result is empty.
std::string TQVMGWSearchCriteria::GetBeginningLocationSQL(std::string_view code,
                                                          std::string_view l2, std::string_view l3,
                                                          std::string_view l4,
                                                          std::string_view l5) {
  std::string result;
  if (Given(code)) result = " (Code = " + zin::SqlQuote(code) + ")";
  for (const auto& [value, prefix] :
       {std::pair{l2, " (Level2 >= "}, std::pair{l3, " (Level3 >= "},
        std::pair{l4, " ( Level4 >= "}, std::pair{l5, " (Level5 >= "}}) {
    if (rtl::Trim(rtl::AnsiLowerCase(value)).empty()) continue;
    if (!result.empty()) result += " and ";
    // Packed like a stored level, because the comparison is between texts and an unpacked value
    // could sort elsewhere.
    result += prefix + zin::SqlQuote(search_rules::PackCemLevel(value)) + ")";
  }
  return result;
}

// The service criteria as direct conditions on qv_contact_service_items, for a query that has that
// table in its from clause; GetWhere and GetJoin go through the procedure instead. The result can
// be empty, so check it before adding "where" or "and".
std::string TQVMGWSearchCriteria::ServiceItemSQL() const {
  std::string result;
  if (!ServiceItemsList.empty()) {
    result = " qv_contact_service_items.qv_service_item_id in (" + ServiceItemsList + ") ";
  }
  for (const auto& [value, column] : {std::pair{Active, "qv_contact_service_items.Active_Yn"},
                                      std::pair{Paid, "qv_contact_service_items.Paid_Yn"}}) {
    const std::string condition = YesNoCondition(column, value);
    // An empty condition is skipped before the " and " is written, so none is left dangling.
    if (condition.empty()) continue;
    if (!result.empty()) result += " and ";
    result += condition;
  }
  return result;
}

}  // namespace cem
