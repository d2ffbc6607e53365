/*
 * Keeps the open record task forms in order through guarded pointers, so a form destroyed
 * elsewhere leaves a null entry instead of a dangling one. Removing an entry moves the later ones
 * down, so indexes must not be kept across a removal.
 */
#include "cem/ui/base/QVFormList.h"

#include "cem/ui/base/CEMBusinessRollupFrm.h"
#include "rtl/Exceptions.h"

namespace cem {

namespace {

void CheckIndex(int index, int count) {
  if (index < 0 || index >= count) {
    throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
}

}  // namespace

int TQVFormList::Add(QWidget* item) {
  auto* form = qobject_cast<TCEMBusinessRollupForm*>(item);
  if (form == nullptr) return -1;
  FItems.emplace_back(form);
  return Count() - 1;
}

TCEMBusinessRollupForm* TQVFormList::Items(int index) const {
  CheckIndex(index, Count());
  return FItems[static_cast<size_t>(index)].data();
}

// A null argument matches the first entry whose form has been destroyed.
int TQVFormList::IndexOf(const QWidget* form) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[static_cast<size_t>(i)].data() == form) return i;
  }
  return -1;
}

void TQVFormList::Delete(int index) {
  CheckIndex(index, Count());
  FItems.erase(FItems.begin() + index);
}

int TQVFormList::Remove(const QWidget* form) {
  const int index = IndexOf(form);
  if (index >= 0) Delete(index);
  return index;
}

// Going from the end keeps the remaining indexes valid while entries are erased. With three forms
// and a first of 1, entries 2 and 1 go and entry 0 stays.
void TQVFormList::FreeDownTo(int first) {
  for (int i = Count() - 1; i >= first; --i) {
    if (TCEMBusinessRollupForm* form = FItems[static_cast<size_t>(i)].data()) form->deleteLater();
    FItems.erase(FItems.begin() + i);
  }
}

void TQVFormList::FreeAllForms() { FreeDownTo(0); }

void TQVFormList::FreeAllButFirstForm() { FreeDownTo(1); }

std::string TQVFormList::ToString() const {
  std::string text;
  for (const QPointer<TCEMBusinessRollupForm>& form : FItems) {
    // A destroyed form still adds its separator, so each entry keeps its place in the text.
    if (form != nullptr) text += form->objectName().toStdString();
    text += ", ";
  }
  return text;
}

}  // namespace cem
