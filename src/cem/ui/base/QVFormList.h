// The list of open record task forms the main window keeps: item 0 the
// primary task form, the items after it the secondary forms opened over it.
//
// The list does not own its forms; releasing them is a deferred delete of
// each form (`deleteLater`), so that a form may be released from one of its
// own handlers. A form deleted elsewhere stays in the list as nullptr until
// it is removed. UI thread only.
#pragma once

#include <QPointer>
#include <string>
#include <vector>

class QWidget;

namespace cem {

class TCEMBusinessRollupForm;

class TQVFormList {
 public:
  TQVFormList() = default;
  TQVFormList(const TQVFormList&) = delete;
  TQVFormList& operator=(const TQVFormList&) = delete;

  // Appends `item` and answers its index when it is a record task form;
  // otherwise adds nothing and answers -1.
  int Add(QWidget* item);
  int Count() const { return static_cast<int>(FItems.size()); }
  // The form at `index`; rtl::EListError outside 0 .. Count - 1.
  TCEMBusinessRollupForm* Items(int index) const;
  // The index of `form`, -1 when it is not in the list.
  int IndexOf(const QWidget* form) const;
  // Removes the item at `index` (the form is not released); rtl::EListError
  // outside 0 .. Count - 1.
  void Delete(int index);
  // Removes `form` (not released) and answers its old index, -1 when absent.
  int Remove(const QWidget* form);
  void Clear() { FItems.clear(); }

  // Releases and removes every form, from the last to the first.
  void FreeAllForms();
  // The same from the last form down to the second; the first one stays.
  void FreeAllButFirstForm();
  // Each form's object name followed by ", ", in list order.
  std::string ToString() const;

 private:
  void FreeDownTo(int first);

  std::vector<QPointer<TCEMBusinessRollupForm>> FItems;
};

}  // namespace cem
