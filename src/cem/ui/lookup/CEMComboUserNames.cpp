/*
 * Fills a combo box or filter frame with user names by handing the rows read through the lookup
 * service to the base class's list filling, using one shared instance that joins the reader list
 * during static initialization.
 */
#include "cem/ui/lookup/CEMComboUserNames.h"

#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/CEMLookupService.h"
#include "cem/ui/lookup/QVComboObservers.h"

namespace cem {

TQVComboConfigureUserNames::TQVComboConfigureUserNames()
    : CodeTableComboConfigure(table_events::kQvNoteCategories, {300, false}) {}

std::string TQVComboConfigureUserNames::UserQueryText() { return UserLookupQueryText(); }

void TQVComboConfigureUserNames::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                           bool /*use_cache*/) {
  // The cache flag is ignored, so each fill calls the lookup read again on the current store.
  AddLookupRows(ReadUserLookup(Store()), items, keys);
}

void TQVComboConfigureUserNames::Configure(QComboBox* box) { ConfigureEditBox(box, {}, false); }

void TQVComboConfigureUserNames::Configure(zin::TZinListBoxFilterFrame* frame) {
  ConfigureFilterFrame(frame);
}

TQVComboConfigureUserNames& ComboUserNames() {
  // Built on the first call, so the static initializer below can use it whatever order the
  // program's files are initialized in.
  static TQVComboConfigureUserNames instance;
  return instance;
}

namespace {
// Created with the program, as the lists given the store at log-in must be.
[[maybe_unused]] const bool kReaderComboUserNames =
    TQVComboObservers::JoinReader(&ComboUserNames());
}  // namespace

}  // namespace cem
