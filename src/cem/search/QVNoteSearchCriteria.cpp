/*
 * Builds the join to qv_notes and the conditions on it for a source of occupants, contacts or
 * graves, chosen by the three Do flags. GetJoin adds the table only when some note criterion needs
 * it, while GetWhere starts with an id condition whenever a flag is set. Both consult one right
 * check shared by all instances, and without the right they set Secured to qvNo as soon as there
 * are note criteria. That change stays in the object after the call.
 */
#include "cem/search/QVNoteSearchCriteria.h"

#include <utility>

#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

const std::string_view kPrintNoteNames[3] = {"pnoEntire", "pnoSummary", "pnoDoNotPrint"};

// The check is created on first use and returned by reference, so SetSecuredNotesCheck can replace
// it for every instance at once.
TQVNoteSearchCriteria::RightCheck& SecuredNotesCheck() {
  static TQVNoteSearchCriteria::RightCheck check = [] { return zin::CanViewSecuredNotes(); };
  return check;
}

}  // namespace

using C = TQVNoteSearchCriteria;
RTL_IMPLEMENT_CLASS(TQVNoteSearchCriteria, TCEMSearchCriteria,
                    FieldProp("DoOccJoin", &C::DoOccJoin),
                    FieldProp("DoContactJoin", &C::DoContactJoin),
                    FieldProp("DoGraveJoin", &C::DoGraveJoin),
                    FieldProp("NoteCatList", &C::NoteCatList), FieldProp("UserName", &C::UserName),
                    FieldProp("CreatedByUser", &C::CreatedByUser),
                    FieldProp("NoteText1", &C::NoteText1), FieldProp("NoteText2", &C::NoteText2),
                    FieldProp("NoteText3", &C::NoteText3), FieldProp("NoteText4", &C::NoteText4),
                    FieldProp("MatchAny", &C::MatchAny), FieldProp("MatchAll", &C::MatchAll),
                    DateFieldProp("BeginNoteCreateDate", &C::BeginNoteCreateDate),
                    DateFieldProp("EndNoteCreateDate", &C::EndNoteCreateDate),
                    DateFieldProp("BeginNoteEditDate", &C::BeginNoteEditDate),
                    DateFieldProp("EndNoteEditDate", &C::EndNoteEditDate),
                    DateFieldProp("BeginNoteDate", &C::BeginNoteDate),
                    DateFieldProp("EndNoteDate", &C::EndNoteDate),
                    YesNoAllProp("Alert", &C::Alert), YesNoAllProp("Secured", &C::Secured),
                    EnumFieldProp("QVPrintNoteOptions", "TQVPrintNoteOptions", kPrintNoteNames,
                                  &C::QVPrintNoteOptions))

std::string YesNoCondition(std::string_view column, zin::TQVYesNoAll value) {
  // qvAll means no restriction; the empty result is then dropped by the caller's blank test.
  if (value == zin::TQVYesNoAll::qvAll) return {};
  return std::string(column) + " = " +
         zin::SqlQuote(zin::TCrConvertEnum::QVYesNoAllEnumToType(value));
}

// Starts from the cleared state, so a new object carries no note criteria.
TQVNoteSearchCriteria::TQVNoteSearchCriteria() { Clear(); }

void TQVNoteSearchCriteria::Clear() {
  ClearPublished();
  // Set after ClearPublished, which would reset it. GetWhere reads MatchAny alone to choose
  // between "or" and "and"; MatchAll has no influence there.
  MatchAny = true;
  MatchAll = false;
  QVPrintNoteOptions = TQVPrintNoteOptions::pnoEntire;
}

void TQVNoteSearchCriteria::Assign(const rtl::TPersistent* source) {
  const auto* other = dynamic_cast<const TQVNoteSearchCriteria*>(source);
  if (other == nullptr) {
    TCEMSearchCriteria::Assign(source);
    return;
  }
  AssignPublished(*other);
}

// Returns the previous check, so a caller can install its own for a while and put the old one
// back.
TQVNoteSearchCriteria::RightCheck TQVNoteSearchCriteria::SetSecuredNotesCheck(RightCheck check) {
  return std::exchange(SecuredNotesCheck(), std::move(check));
}

// An empty check counts as having no right.
bool TQVNoteSearchCriteria::CanViewSecured() {
  const RightCheck& check = SecuredNotesCheck();
  return check && check();
}

// Secured is left out on purpose of the test: both builders may set it to qvNo themselves, and
// counting it would turn that into a criterion on the next call.
bool TQVNoteSearchCriteria::HasNoteCriteria() const {
  for (const std::string* text :
       {&NoteCatList, &UserName, &CreatedByUser, &NoteText1, &NoteText2, &NoteText3, &NoteText4}) {
    if (Given(*text)) return true;
  }
  for (rtl::TDateTime date : {BeginNoteCreateDate, EndNoteCreateDate, BeginNoteEditDate,
                              EndNoteEditDate, BeginNoteDate, EndNoteDate}) {
    if (!IsBlankDate(date)) return true;
  }
  return Alert != zin::TQVYesNoAll::qvAll;
}

// With the right, a Secured choice alone is reason enough for the join. Without it, Secured is
// ignored as a reason and forced to qvNo once another criterion needs the notes.
std::string TQVNoteSearchCriteria::GetJoin(std::string_view table_alias) {
  bool needed = HasNoteCriteria();
  if (CanViewSecured()) {
    needed = needed || Secured != zin::TQVYesNoAll::qvAll;
  } else if (needed) {
    Secured = zin::TQVYesNoAll::qvNo;
  }
  std::string join;
  if (!needed) return join;
  // Each flag joins the same table under the same name, so only one of the three should be set for
  // a query.
  if (DoOccJoin) {
    join += " join qv_notes on " + QualifiedFieldName("Occupant_ID", table_alias) +
            " = qv_notes.occupant_ID";
  }
  if (DoContactJoin) {
    join += " join qv_notes on " + QualifiedFieldName("Contact_ID", table_alias) +
            " = qv_notes.contact_ID";
  }
  if (DoGraveJoin) {
    join +=
        " join qv_notes on " + QualifiedFieldName("Plot_ID", table_alias) + " = qv_notes.plot_ID";
  }
  return join;
}

std::string TQVNoteSearchCriteria::GetWhere(std::string_view table_alias) {
  // Repeats the rule of GetJoin, so the conditions come out the same whichever of the two is
  // called first.
  if (!CanViewSecured() && HasNoteCriteria()) Secured = zin::TQVYesNoAll::qvNo;
  std::string where;
  // These are assignments, so the last flag set determines the opening condition. The text is
  // therefore not empty for a flagged object even without any note criterion.
  if (DoOccJoin) where = "(" + QualifiedFieldName("OccIDNbr", table_alias) + " <> 0)";
  if (DoContactJoin) where = "(" + QualifiedFieldName("Contact_ID", table_alias) + " <> 0)";
  if (DoGraveJoin) where = "(" + QualifiedFieldName("Plot_ID", table_alias) + " <> 0)";
  const auto add = [&where](const std::string& piece) {
    if (!rtl::Trim(piece).empty()) zin::AppendDelimited(where, piece, " and ");
  };
  if (Given(NoteCatList)) add(" qv_notes.qv_category_id in ( " + NoteCatList + ") ");
  if (Given(UserName)) add(" qv_notes.last_edit_user = " + zin::SqlQuote(UserName));
  if (Given(CreatedByUser)) add(" qv_notes.note_created_user = " + zin::SqlQuote(CreatedByUser));
  // Blank slots are skipped. The parentheses are needed because "and" binds tighter than "or":
  // with ROSE and OAK under MatchAny, the other conditions would otherwise apply to just one of
  // the two words.
  std::string texts;
  for (const std::string* text : {&NoteText1, &NoteText2, &NoteText3, &NoteText4}) {
    if (Given(*text)) {
      zin::AppendDelimited(texts, GetLikeSQL("qv_notes.Note_Upper", *text),
                           MatchAny ? " or " : " and ");
    }
  }
  if (!texts.empty()) add("(" + texts + ")");
  // The date and yes/no columns are written without a table name, so the joined source must not
  // have columns of the same names.
  add(GetDateRangeSQL("Note_Created_Date", BeginNoteCreateDate, EndNoteCreateDate));
  add(GetDateRangeSQL("Last_Edit_Date", BeginNoteEditDate, EndNoteEditDate));
  add(GetDateRangeSQL("Note_Date", BeginNoteDate, EndNoteDate));
  add(YesNoCondition("Alert_Yn", Alert));
  // This is where a forced qvNo takes effect and keeps secured notes out of the result.
  add(YesNoCondition("Secure_Yn", Secured));
  return where;
}

}  // namespace cem
