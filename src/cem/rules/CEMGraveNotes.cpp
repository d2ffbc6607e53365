// The grave's images, its notes and the notes of the people around it
// (owners, occupants, reserving contacts) with their alert counts.
#include "cem/rules/CEMGraveBusinessObject.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemimageModels.h"
#include "cem/ddl/CemimageStore.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvNotesStore.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/utils/ZinStringsSql.h"

namespace cem {

namespace {

// The from part of the notes of whose people a kind lists.
const char* NotesFrom(TQVAddnlNotesKind kind) {
  // Each text starts at cemplot under the alias p and brings in qv_notes, because the callers
  // append " WHERE p.Plot_ID = ..." and conditions on the note columns.
  switch (kind) {
    case TQVAddnlNotesKind::ankOccupants:
      // The cemetery code and occidnbr together tie occupants to the grave, so several occupants
      // under one number each bring their notes.
      return " from cemplot p join cemocc o on (p.code = o.occcemcode and p.occidnbr = "
             "o.occidnbr) join qv_notes on qv_notes.occupant_id = o.occupant_id ";
    case TQVAddnlNotesKind::ankReservedContacts:
      // Reservations are matched on the five levels, not on a plot id.
      return " from cemplot p join qv_plot_reserved_contacts rc on (p.level1 = rc.level1 and "
             "p.level2 = rc.level2 and  p.level3 = rc.level3 and p.level4 = rc.level4 and  "
             "p.level5 = rc.level5)join qv_notes on qv_notes.contact_id = rc.contact_id join "
             "qv_contacts c on (rc.contact_id = c.contact_id) ";
    // Serves ankOwners and also ankNone. Owners are the contacts on the deed that has the grave's
    // cemetery code and deednbr.
    default:
      return " from cemplot p join qv_contacts_deeds cd on (cd.deedcemcode = p.code and "
             "cd.deednbr = p.deednbr) join qv_contacts c on (cd.contact_id = c.contact_id) join "
             "qv_notes on qv_notes.contact_id = c.contact_id ";
  }
}

// The condition that hides secured notes from a user without the right.
std::string SecuredNotesCondition() {
  // The text begins with " and ", so it must follow an existing condition.
  return zin::CanViewSecuredNotes() ? std::string() : " and Secure_Yn = " + zin::SqlQuote("n");
}

}  // namespace

TCemimage* TCEMGrave::GetCemImage() const {
  // Null stands for "not read yet", so a read that yields null is tried again on the next call.
  if (FCemImage == nullptr) {
    std::string where = "ImgCemCode = " + zin::SqlQuote(GetCode()) +
                        " and ImgCode = " + zin::SqlInt(GetImgcode()) + " and ImgSeq > -1";
    // The right is asked when the list is read; a list already kept does not follow a later change
    // of it.
    if (!zin::CanViewSecuredImages()) where += " and SECUREDIMGSEARCHPATHNBR = 0";
    FCemImage = TCemimage_ByCreateFirstPage(StoreOf(*this), kAllRows, where, "ImgCode, ImgSeq");
  }
  return FCemImage;
}

// Queries on each call; GetGraveNotes and SetNoteOrderBy keep the result in FGraveNotes.
TQvNotes* TCEMGrave::ReadGraveNotes() const {
  return BindChildList(
      TQvNotes_ByCreateFirstPage(StoreOf(*this), kAllRows,
                                 "Plot_ID = " + zin::SqlInt(GetPlotId()) + SecuredNotesCondition(),
                                 FNoteOrderBy),
      *this, true);
}

TQvNotes* TCEMGrave::GetGraveNotes() const {
  if (FGraveNotes == nullptr) FGraveNotes = ReadGraveNotes();
  return FGraveNotes;
}

void TCEMGrave::SetNoteOrderBy(const std::string& order) {
  FNoteOrderBy = order;
  // The old list is cleared from the store before its pointer is replaced. Unlike the two setters
  // for the additional notes, this one reads again at once, even when the order is the same.
  if (FGraveNotes != nullptr) StoreOf(*this).ClearSpecificModel(FGraveNotes);
  FGraveNotes = ReadGraveNotes();
  if (FPublisher != nullptr) {
    FPublisher->NotifyPubProp("GraveNotes");
    FPublisher->UpdateUI();
  }
}

TQvNotes* TCEMGrave::GetAddnlNotes() const {
  if (FAddnlNotes == nullptr) {
    // The first read turns ankNone into ankOwners for good, so a later SetAddnlNoteKind(ankOwners)
    // sees no change and keeps the list.
    if (FAddnlNoteKind == TQVAddnlNotesKind::ankNone) {
      FAddnlNoteKind = TQVAddnlNotesKind::ankOwners;
    }
    FAddnlNotes = TQvNotes_ByCreateFirstPageSQL(
        StoreOf(*this),
        std::string(NotesFrom(FAddnlNoteKind)) + " WHERE p.Plot_ID = " + zin::SqlInt(GetPlotId()) +
            SecuredNotesCondition(),
        kAllRows, FAddNoteOrderBy);
  }
  return FAddnlNotes;
}

void TCEMGrave::SetAddnlNoteKind(TQVAddnlNotesKind kind) {
  // Must compare before FAddnlNoteKind is overwritten. The pointer is reset because GetAddnlNotes
  // would otherwise hand out the cleared list; the new kind is read on the next access.
  if (kind != FAddnlNoteKind && FAddnlNotes != nullptr) {
    StoreOf(*this).ClearSpecificModel(FAddnlNotes);
    FAddnlNotes = nullptr;
  }
  FAddnlNoteKind = kind;
  if (FPublisher != nullptr) {
    FPublisher->NotifyPubProp("AddnlNotes");
    FPublisher->UpdateUI();
  }
}

void TCEMGrave::SetAddNoteOrderBy(const std::string& order) {
  // An unchanged order keeps the list; a changed one drops it, and GetAddnlNotes reads it again in
  // the new order.
  if (order != FAddNoteOrderBy && FAddnlNotes != nullptr) {
    StoreOf(*this).ClearSpecificModel(FAddnlNotes);
    FAddnlNotes = nullptr;
  }
  FAddNoteOrderBy = order;
  if (FPublisher != nullptr) {
    FPublisher->NotifyPubProp("AddnlNotes");
    FPublisher->UpdateUI();
  }
}

bool TCEMGrave::AnyAlerts(TQVAddnlNotesKind kind, std::int32_t& count) const {
  // `count` is the caller's cache field, and -1 means not counted yet. A grave without alerts
  // stores 0, so the next call answers false without a query.
  if (count == -1) {
    const TQvNotes* alerts = TQvNotes_ByCreateFirstPageSQL(
        StoreOf(*this),
        std::string(NotesFrom(kind)) + " WHERE p.Plot_ID = " + zin::SqlInt(GetPlotId()) +
            " and qv_notes.Alert_Yn = " + zin::SqlQuote("y") + SecuredNotesCondition(),
        kAllRows, "");
    count = alerts == nullptr ? 0 : alerts->Count();
  }
  return count > 0;
}

bool TCEMGrave::AnyOwnerAlerts() const {
  return AnyAlerts(TQVAddnlNotesKind::ankOwners, FAnyOwnerAlerts);
}
bool TCEMGrave::AnyOccAlerts() const {
  return AnyAlerts(TQVAddnlNotesKind::ankOccupants, FAnyOccAlerts);
}
bool TCEMGrave::AnyRcvdAlerts() const {
  return AnyAlerts(TQVAddnlNotesKind::ankReservedContacts, FAnyRsvdAlerts);
}

void TCEMGrave::DoNewChildItem(zin::TCustomModel* item) const {
  if (item == nullptr) return;
  // The id is offered under two property names, since child classes may publish it under either.
  auto plot_id = [&] { return rtl::PropValue(std::int64_t{GetPlotId()}); };
  SetIfPublished(*item, "PlotID", plot_id);
  SetIfPublished(*item, "CemPlotPlotID", plot_id);
  SetNewNoteDefaults(*item);
}

}  // namespace cem
