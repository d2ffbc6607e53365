/*
 * Turns the occupant criteria held in the published fields into two matching SQL pieces: a where
 * text that starts from one fixed condition and gains a piece per filled criterion, and a join
 * text for the criteria that need another table or procedure. GetWhereAndJoin builds both for one
 * alias, and RecordCountIs runs them as a count over the occupant view. Note conditions come from
 * the owned note criteria object, which gets the same source name in both builds. The id fields
 * use -1 for "none", so Clear or Assign has to run before the texts are built.
 */
#include "cem/search/QVMOWSearchCriteria.h"

#include <tuple>
#include <utility>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/DatabaseUpperCase.h"
#include "cem/search/QVMGWSearchCriteria.h"
#include "cem/search/SearchRules.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// The position of a name is the value of its TOccSearch enumerator, so the order has to follow the
// enum in the header. The same holds for the search type names below.
const std::string_view kOccSearchNames[2] = {"osVeteran", "osAll"};
const std::string_view kSearchTypeNames[2] = {"stContains", "stStartsWith"};

// Gives the note criteria a name to qualify with in every case: a blank alias becomes the view
// name, any other alias is passed on unchanged.
std::string SourceName(std::string_view alias) {
  return rtl::Trim(alias).empty() ? std::string(table_names::lower::kQvListCemocc)
                                  : std::string(alias);
}

// Drops blank pieces, so a range helper that has nothing to say leaves no dangling " and " in the
// text.
void And(std::string& text, const std::string& piece) {
  if (!rtl::Trim(piece).empty()) zin::AppendDelimited(text, piece, " and ");
}

}  // namespace

using O = TQVMOWSearchCriteria;
// Clear and Assign set few fields themselves and leave the rest to ClearPublished and
// AssignPublished, so a new criterion has to be listed here to be reset and copied. FOccList is
// not listed, which is why Assign copies it by hand.
RTL_IMPLEMENT_CLASS(
    TQVMOWSearchCriteria, TCEMSearchCriteria, FieldProp("CemeteryCode", &O::CemeteryCode),
    FieldProp("LastName", &O::LastName), FieldProp("FirstName", &O::FirstName),
    EnumFieldProp("OccSearch", "TOccSearch", kOccSearchNames, &O::OccSearch),
    FieldProp("BeginOccLname", &O::BeginOccLname), FieldProp("EndOccLname", &O::EndOccLname),
    FieldProp("BeginOccFName", &O::BeginOccFName), FieldProp("EndOccFName", &O::EndOccFName),
    DateFieldProp("BeginOccDateofBurial", &O::BeginOccDateofBurial),
    DateFieldProp("EndOccDateofBurial", &O::EndOccDateofBurial),
    DateFieldProp("BeginOccDod", &O::BeginOccDod), DateFieldProp("EndOccDod", &O::EndOccDod),
    FieldProp("BeginIntNbr", &O::BeginIntNbr), FieldProp("EndIntNbr", &O::EndIntNbr),
    FieldProp("CemRangeSQL", &O::CemRangeSQL), FieldProp("GenderList", &O::GenderList),
    FieldProp("RelationshipList", &O::RelationshipList),
    FieldProp("BranchesList", &O::BranchesList), FieldProp("EthnicList", &O::EthnicList),
    FieldProp("ErasList", &O::ErasList), FieldProp("Resident", &O::Resident),
    FieldProp("Veteran", &O::Veteran), FieldProp("Indigent", &O::Indigent),
    FieldProp("FormerName", &O::FormerName), FieldProp("FormerCity", &O::FormerCity),
    FieldProp("FormerState", &O::FormerState), FieldProp("FormerZipCode", &O::FormerZipCode),
    DateFieldProp("BeginOccDob", &O::BeginOccDob), DateFieldProp("EndOccDob", &O::EndOccDob),
    FieldProp("BirthPlace", &O::BirthPlace), FieldProp("BirthState", &O::BirthState),
    FieldProp("MothersMaidenName", &O::MothersMaidenName),
    FieldProp("MothersMother", &O::MothersMother), FieldProp("MothersFather", &O::MothersFather),
    FieldProp("FathersName", &O::FathersName), FieldProp("FathersMother", &O::FathersMother),
    FieldProp("FathersFather", &O::FathersFather), FieldProp("Spouse", &O::Spouse),
    FieldProp("Children", &O::Children), FieldProp("Siblings", &O::Siblings),
    FieldProp("Relatives", &O::Relatives), FieldProp("GenealogyNotes", &O::GenealogyNotes),
    EnumFieldProp("SearchType", "TQVSearchType", kSearchTypeNames, &O::SearchType),
    FieldProp("OccCauseofDeath", &O::OccCauseofDeath), FieldProp("FaithEstList", &O::FaithEstList),
    FieldProp("FuneralHomeList", &O::FuneralHomeList),
    FieldProp("BurialTypeList", &O::BurialTypeList), FieldProp("SextonsList", &O::SextonsList),
    FieldProp("CasketVaultList", &O::CasketVaultList), FieldProp("DeathCertNbr", &O::DeathCertNbr),
    FieldProp("BurialPermitNbr", &O::BurialPermitNbr),
    FieldProp("TransPermitNbr", &O::TransPermitNbr), FieldProp("OwnerName", &O::OwnerName),
    FieldProp("OwnerContactID", &O::OwnerContactID), FieldProp("DeedNbr", &O::DeedNbr),
    FieldProp("IntPartyID", &O::IntPartyID),
    rtl::ObjectProp("NoteSearchCriteria", &O::NoteSearchCriteria), FieldProp("UDFSQL", &O::UDFSQL))

void TOccList::Add(std::string occ_cem_code, int occ_id_nbr, int occ_level) {
  // TOcc is an aggregate without a constructor for these three values, so it is built with braces
  // first and then moved into the heap object.
  FOccs.push_back(std::make_unique<TOcc>(TOcc{std::move(occ_cem_code), occ_id_nbr, occ_level}));
}

// Makes deep copies, since each list owns its items. The self check matters: clearing first would
// empty the very list that is about to be read.
void TOccList::Assign(const TOccList& other) {
  if (&other == this) return;
  FOccs.clear();
  for (const auto& occ : other.FOccs) FOccs.push_back(std::make_unique<TOcc>(*occ));
}

// The list keeps ownership. The pointer survives later Add calls, because growing the vector moves
// only the owning pointers, but not an Assign to this list.
const TOcc* TOccList::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FOccs[static_cast<std::size_t>(index)].get();
}

// Until Clear runs, the member defaults are live criteria: OccSearch is osVeteran, which limits
// the result to veterans, and IntPartyID is 0, which differs from -1 and so asks for caretaker
// contact 0.
TQVMOWSearchCriteria::TQVMOWSearchCriteria()
    : FNoteSearchCriteria(std::make_unique<TQVNoteSearchCriteria>()) {}

// The defaults that are not zero are set after ClearPublished, which would otherwise overwrite
// them. The note object is cleared in place, so pointers obtained from NoteSearchCriteria stay
// valid.
void TQVMOWSearchCriteria::Clear() {
  ClearPublished();
  OccSearch = TOccSearch::osAll;
  SearchType = TQVSearchType::stStartsWith;
  OwnerContactID = -1;
  IntPartyID = -1;
  FNoteSearchCriteria->Clear();
}

// A null source or one of another class fails the cast and is left to the base class. Otherwise
// the occupant list and the note criteria are copied into the objects this instance already owns.
void TQVMOWSearchCriteria::Assign(const rtl::TPersistent* source) {
  const auto* other = dynamic_cast<const TQVMOWSearchCriteria*>(source);
  if (other == nullptr) {
    TCEMSearchCriteria::Assign(source);
    return;
  }
  AssignPublished(*other);
  FOccList.Assign(other->FOccList);
  FNoteSearchCriteria->Assign(other->FNoteSearchCriteria.get());
}

void TQVMOWSearchCriteria::AddOccToWhereClause(std::string occ_cem_code, int occ_id_nbr,
                                               int occ_level) {
  FOccList.Add(std::move(occ_cem_code), occ_id_nbr, occ_level);
}

// The two texts belong together and need the same alias: conditions on qv_caretakers and qv_notes
// in the where text name tables that only the join text brings in.
void TQVMOWSearchCriteria::GetWhereAndJoin(std::string_view table_alias, std::string& where_sql,
                                           std::string& join_sql) {
  where_sql = GetWhere(table_alias);
  join_sql = GetJoin(table_alias);
}

std::string TQVMOWSearchCriteria::GetWhere(std::string_view table_alias) {
  const auto q = [table_alias](std::string_view column) {
    return QualifiedFieldName(column, table_alias);
  };
  // Most text criteria go through this prefix match on an upper-case column; a criterion that is
  // not given adds nothing.
  const auto starting = [&](std::string& where, const std::string& value, const char* column) {
    if (Given(value)) And(where, GetStartingWithSQL(q(column), value));
  };
  // The list goes between the parentheses as it stands, so it must already be comma-separated SQL
  // literals: 'M','F' in GenderList gives Sex in ('M','F').
  const auto in_list = [&](std::string& where, const std::string& list, const char* column) {
    if (Given(list)) And(where, " " + q(column) + " in (" + list + ")");
  };
  // Flags only narrow the result when set. A false flag adds no condition; it does not ask for
  // rows without the "Y".
  const auto yes = [&](std::string& where, const char* column) {
    And(where, " " + q(column) + " = " + zin::SqlQuote("Y"));
  };

  // This condition keeps out rows with id 0 and also guarantees that the text is never empty,
  // which the direct " and " before the notes condition relies on.
  std::string where = "(" + q("OccIDNbr") + " <> 0)";
  if (Given(CemeteryCode)) And(where, " " + q("OccCemcode") + " = " + zin::SqlQuote(CemeteryCode));
  starting(where, LastName, "OccLName_Upper");
  starting(where, FirstName, "OccFName_Upper");
  // One filled bound is enough to enter, and both ranges are then attempted; And leaves out a
  // range that comes back blank.
  if (Given(BeginOccLname) || Given(EndOccLname) || Given(BeginOccFName) || Given(EndOccFName)) {
    const int width = search_rules::AllNamesWidth();
    And(where, GetStringRangeSQL(DatabaseUpperCase(BeginOccLname), DatabaseUpperCase(EndOccLname),
                                 "OcclName_Upper", width, 'Z'));
    And(where, GetStringRangeSQL(DatabaseUpperCase(BeginOccFName), DatabaseUpperCase(EndOccFName),
                                 "OccfName_Upper", width, 'Z'));
  }
  And(where, GetDateRangeSQL(q("OccDateofBurial"), BeginOccDateofBurial, EndOccDateofBurial));
  And(where, GetDateRangeSQL(q("OccDod"), BeginOccDod, EndOccDod));
  if (Given(BeginIntNbr) || Given(EndIntNbr)) {
    // The typed number is packed first and then upper-cased, so that it is compared with
    // Interment_Upper in the same form.
    const std::string begin = DatabaseUpperCase(search_rules::PackIntermentNumber(BeginIntNbr));
    const std::string end = DatabaseUpperCase(search_rules::PackIntermentNumber(EndIntNbr));
    // Numeric bounds are compared as padded numbers; a text bound gets the
    // end filled with "Z" so that A15 also admits A15B.
    const bool digits_only = (!Given(BeginIntNbr) || zin::IsAllDigits(BeginIntNbr)) &&
                             (!Given(EndIntNbr) || zin::IsAllDigits(EndIntNbr));
    // A blank bound does not count against digits: 15 with no end gives pad 0, while 15 to A20
    // contains a letter, so both bounds are handled with the full interment number width.
    const int pad = digits_only ? 0 : search_rules::IntermentNumberWidth();
    And(where, GetStringRangeSQL(begin, end, "Interment_Upper", pad, 'Z'));
  }
  // Inserted as ready SQL with neither quoting nor alias, so it must be a complete condition that
  // fits the source in use.
  if (Given(CemRangeSQL)) And(where, " " + CemRangeSQL + " ");
  in_list(where, GenderList, "Sex");
  in_list(where, RelationshipList, "OccRelationtoOwner");
  in_list(where, BranchesList, "ServiceBranchCode");
  in_list(where, EthnicList, "EthnicBgCode");
  in_list(where, ErasList, "OccEra");
  if (Resident) yes(where, "OccResident");
  // Either setting asks for veterans, and both together still add the condition once.
  if (Veteran || OccSearch == TOccSearch::osVeteran) yes(where, "OccVeteran");
  if (Indigent) yes(where, "OccIndegent");
  starting(where, FormerName, "OccFormerName_Upper");
  starting(where, FormerCity, "OccFormerCity_Upper");
  starting(where, FormerState, "OccFormerState_Upper");
  // A lone "-" counts as no zip code. For "12345-" the part before the dash, "12345", is written
  // back to the field, so the prefix search also finds longer codes such as 12345-6789.
  const std::string zip = rtl::Trim(FormerZipCode);
  if (!zip.empty() && zip != "-") {
    if (zip.back() == '-') FormerZipCode = zin::StrLeftOf(zip, "-");
    And(where, GetStartingWithSQL(q("OccFormerZipCode_Upper"), FormerZipCode));
  }
  starting(where, BirthPlace, "OccPlaceofBirth_Upper");
  starting(where, BirthState, "OccBirthState_Upper");
  And(where, GetDateRangeSQL(q("OccDob"), BeginOccDob, EndOccDob));
  // SearchType affects only these eleven texts; the other text criteria do not read it. The pairs
  // hold pointers to the fields, which avoids copying the strings.
  for (const auto& [text, column] :
       {std::pair{&MothersMaidenName, "OCCMOTHERSMAIDENNAME_UPPER"},
        std::pair{&MothersMother, "OCCMOTHERSMOTHER_UPPER"},
        std::pair{&MothersFather, "OCCMOTHERSFATHER_UPPER"},
        std::pair{&FathersName, "OCCFATHERSNAME_UPPER"},
        std::pair{&FathersMother, "OCCFATHERSMOTHER_UPPER"},
        std::pair{&FathersFather, "OCCFATHERSFATHER_UPPER"}, std::pair{&Spouse, "OCCSPOUSE_UPPER"},
        std::pair{&Children, "OCCCHILDREN_UPPER"}, std::pair{&Siblings, "OCCSIBLINGS_UPPER"},
        std::pair{&Relatives, "RELATIVES_UPPER"},
        std::pair{&GenealogyNotes, "GENEALOGY_NOTES_UPPER"}}) {
    if (!Given(*text)) continue;
    And(where, SearchType == TQVSearchType::stContains ? GetLikeSQL(q(column), *text)
                                                       : GetStartingWithSQL(q(column), *text));
  }
  starting(where, OccCauseofDeath, "OccCauseofDeath_Upper");
  in_list(where, FaithEstList, "FaithEstCode");
  in_list(where, FuneralHomeList, "FuneralHomeCode");
  in_list(where, BurialTypeList, "BurialTypeCode");
  in_list(where, SextonsList, "OccSexton");
  in_list(where, CasketVaultList, "CvTypeCode");
  // Certificate and permit numbers must match whole, with plain equality instead of a prefix
  // search.
  for (const auto& [text, column] : {std::pair{&DeathCertNbr, "OccDeathCertNbr"},
                                     std::pair{&BurialPermitNbr, "OccBurialPermitNbr"},
                                     std::pair{&TransPermitNbr, "OccTransPermitNbr"}}) {
    if (Given(*text)) And(where, " " + q(column) + " = " + zin::SqlQuote(*text));
  }
  // Tests the same -1 as GetJoin, which adds qv_caretakers under that condition; changing one test
  // without the other would leave the column without its table.
  if (IntPartyID != -1) {
    if (!where.empty()) where += " and ";
    where += " qv_caretakers.contact_id = " + zin::SqlInt(IntPartyID);
  }
  // The notes get the source's name even for a blank alias: qv_notes has
  // OCCUPANT_ID too, so a bare column would be ambiguous in the join.
  const std::string notes = FNoteSearchCriteria->GetWhere(SourceName(table_alias));
  // Appended without a check for an empty text, which the opening id condition makes unnecessary.
  if (!notes.empty()) where += " and " + notes;
  if (Given(UDFSQL)) And(where, " " + UDFSQL);
  return where;
}

// The owner and deed criteria appear only here and not in the where text: the inner joins do the
// filtering by dropping occupants that the procedures do not return.
std::string TQVMOWSearchCriteria::GetJoin(std::string_view table_alias) {
  const auto q = [table_alias](std::string_view column) {
    return QualifiedFieldName(column, table_alias);
  };
  std::string join = FNoteSearchCriteria->GetJoin(SourceName(table_alias));
  // OwnerContactID is not part of this test, so a contact id on its own yields just the notes
  // join; it takes effect when OwnerName, DeedNbr or IntPartyID is set as well.
  if (!Given(OwnerName) && !Given(DeedNbr) && IntPartyID == -1) return join;
  // An occupant is identified by cemetery code, id number and level together, so all three are
  // matched. The procedure gets no alias, so `name` must equal the procedure name used in `call`.
  const auto keys_join = [&](const std::string& call, const std::string& name) {
    return " join " + call + " on " + q("OccCemCode") + " = " + name + ".OFCI_CEMCODE and " +
           q("OccIDNbr") + " = " + name + ".OFCI_OCCIDNBR and " + q("OccLevel") + " = " + name +
           ".OFCI_OCCLEVEL ";
  };
  if (OwnerContactID != -1) {
    join += keys_join("cem_occupants_for_contact_id(" + zin::SqlInt(OwnerContactID) + ")",
                      "cem_occupants_for_contact_id");
  }
  // The typed deed number is packed before quoting, because the procedure receives it as a single
  // certificate number argument.
  if (Given(DeedNbr)) {
    join += keys_join("cem_occupants_for_certificate(" +
                          zin::SqlQuote(search_rules::PackCertificateNbr(DeedNbr)) + ")",
                      "cem_occupants_for_certificate");
  }
  // This join only links the caretakers to their occupants; the choice of the contact is made by
  // the contact_id condition in GetWhere.
  if (IntPartyID != -1) {
    join += " join qv_caretakers on " + q("OccCemCode") + " = qv_caretakers.occcemcode " + " and " +
            q("OccIDNbr") + " = qv_caretakers.occidnbr " + " and " + q("OccLevel") +
            " = qv_caretakers.occlevel ";
  }
  return join;
}

// The view has no alias in this query, so its own name is passed as one and qualifies the columns.
// Each join piece starts with a blank and can follow the from clause directly.
int TQVMOWSearchCriteria::RecordCountIs(TStorage* store) {
  std::string where;
  std::string join;
  GetWhereAndJoin(table_names::lower::kQvListCemocc, where, join);
  std::string sql = "select count(*) from qv_list_cemocc" + join;
  if (!where.empty()) sql += " WHERE " + where;
  return CountOn(store != nullptr ? *store : *CemStorage(), sql);
}

}  // namespace cem
