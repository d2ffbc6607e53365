/*
 * Offers causes of death in an editable box, either whole or a page at a time. LoadConfiguration
 * stores the count, and Configure uses it to pick the mode and install the matching handlers. In
 * paged mode a key release restarts the box's timer, whose timeout takes the search text from the
 * box and replaces its items through FillPaged. The mode stays as chosen until the box is
 * configured again.
 */
#include "cem/ui/lookup/QVComboQvCauseofDeath.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboTypeAheadSql.h"
#include "cem/ui/lookup/ComboBoxHooks.h"
#include "cem/ui/lookup/LookupRecipes.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "cem/ui/lookup/QVComboOptions.h"
#include "commons/ui/ZinExceptionHandler.h"

namespace cem {

namespace {

constexpr int kPageSize = 100;

// Clears before adding, so a repeated fill replaces the items instead of doubling them.
void AddTexts(rtl::TStringList* items, const std::vector<std::string>& texts) {
  if (items == nullptr) return;
  items->Clear();
  for (const std::string& text : texts) items->Add(text);
}

}  // namespace

TQVComboConfigureCauseofDeath::TQVComboConfigureCauseofDeath()
    : LookupComboConfigure(table_events::kQvCauseOfDeathCodes),
      FComboOptionsList(std::make_unique<TComboOptionsList>()) {}

TQVComboConfigureCauseofDeath::~TQVComboConfigureCauseofDeath() = default;

void TQVComboConfigureCauseofDeath::LoadConfiguration() {
  zin::TZinComboConfigure::LoadConfiguration();
  SetRecordCount(CountTypeAheadList(Store(), TTypeAheadList::kCauseOfDeath));
}

// A null box still runs the base configuration, but gets no entry, timer or handlers.
void TQVComboConfigureCauseofDeath::Configure(QComboBox* box) {
  zin::TZinComboConfigure::Configure(static_cast<zin::TCustomIncCombo*>(nullptr));
  if (box == nullptr) return;
  TComboOptions& entry = FComboOptionsList->AddComboBox(box);
  QTimer* timer = entry.Timer();
  // The timer is also the context object, so the connection ends with it. Stopping it first gives
  // one read per pause in typing, as a QTimer repeats unless told otherwise.
  QObject::connect(timer, &QTimer::timeout, timer, zin::GuardedSlot([this, box, timer] {
                     timer->stop();
                     TypeAhead(box);
                   }));
  // 99 causes are loaded whole, 100 are paged. The fill lambda keeps its own copy of this choice.
  const bool paged = RecordCount() >= kThreshold;
  EditBoxLook look;
  look.drop_down_width = 500;
  // The text is free: a cause that is not in the list is no error.
  look.validate_on_exit = false;
  ApplyEditBoxRecipe(box, look, [this, paged](rtl::TStringList* items, rtl::TStringList*) {
    if (paged) {
      if (items != nullptr) items->Clear();
    } else {
      AddTexts(items, ReadCausesOfDeath(Store()));
    }
  });
  if (paged) {
    SetComboPopupHandler(box, [this](QComboBox* b) { FillPaged(b, ""); });
    SetComboKeyUpHandler(box, [this](QComboBox* b, int key) { KeyUp(b, key); });
  } else {
    // Set here too, so that a box configured earlier in paged mode does not go on reading pages.
    SetComboPopupHandler(box, [](QComboBox*) {});
    SetComboKeyUpHandler(box, nullptr);
  }
}

void TQVComboConfigureCauseofDeath::KeyUp(QComboBox* box, int key) const {
  // Moving through the list is no typing.
  if (key == Qt::Key_Up || key == Qt::Key_Down) return;
  const int index = FComboOptionsList->IndexOfComboBox(box);
  if (index >= 0) FComboOptionsList->Items(index)->ResetTimer();
}

// Text before the cursor wins: with "Cardiac" and the cursor after the "d", the search is for
// "Card". With the cursor at the start, or no line edit, the current item's text is used, and
// failing that the shown text.
void TQVComboConfigureCauseofDeath::TypeAhead(QComboBox* box) const {
  std::string search_text;
  const QLineEdit* edit = box->lineEdit();
  if (edit != nullptr && edit->cursorPosition() > 0) {
    search_text = edit->text().left(edit->cursorPosition()).toStdString();
  } else if (box->currentIndex() >= 0) {
    search_text = box->itemText(box->currentIndex()).toStdString();
  } else {
    search_text = box->currentText().toStdString();
  }
  FillPaged(box, search_text);
}

// At most kPageSize causes come back, so a full list may not hold every match. Entries carry no
// data, since the text itself is the value.
void TQVComboConfigureCauseofDeath::FillPaged(QComboBox* box,
                                              const std::string& search_text) const {
  const std::vector<std::string> causes =
      ReadPagedList(Store(), TTypeAheadList::kCauseOfDeath, search_text, kPageSize);
  std::vector<std::pair<QString, QVariant>> entries;
  for (const std::string& cause : causes)
    entries.emplace_back(QString::fromStdString(cause), QVariant());
  ReplaceComboItems(box, entries);
}

TQVComboConfigureCauseofDeath& ComboCauseofDeath() {
  // Built on the first call, so the registration below can use it during static initialisation.
  static TQVComboConfigureCauseofDeath configuration;
  return configuration;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoinedComboCauseofDeath =
    TQVComboObservers::Join("ComboCauseofDeath", &ComboCauseofDeath());
}  // namespace

}  // namespace cem
