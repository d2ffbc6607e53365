// The tool bar part of the record task form (`TZINBusinessRollupForm`): the
// thirteen actions of its .ui (record and page steps, New, Edit, Delete,
// Save, Cancel), their keys, which of them are enabled, and the mark of an
// active saved filter beside them.
//
// The actions belong to the form's tool bar (Qt owns them); this part
// borrows them, and the form owns the part. It decides nothing of its own:
// the form hands it what the edit state and the pager allow. Running an
// action stays the form's (it connects the triggers). UI thread only.
#pragma once

#include <initializer_list>
#include <string>

class QAction;
class QToolBar;
class QWidget;

namespace zin {

struct BrowseEditActions;

class BusinessRollupActions {
 public:
  // The form's actions, all borrowed and non-null.
  struct Set {
    QAction* first_page;
    QAction* prior_page;
    QAction* first_record;
    QAction* prior_record;
    QAction* next_record;
    QAction* last_record;
    QAction* next_page;
    QAction* last_page;
    QAction* new_record;
    QAction* edit;
    QAction* delete_record;
    QAction* save;
    QAction* cancel;
  };

  // Where the list stands, for the steps' enabling.
  struct Position {
    bool bof = true;
    bool eof = true;
    int selected = -1;
    int count = 0;
    // The form is in view mode (not editing or adding).
    bool idle = true;
  };

  // Gives Save Ctrl+S and Cancel Esc within `form` only, and puts the
  // (hidden) active-filter mark on `tool_bar`.
  BusinessRollupActions(const Set& actions, QToolBar* tool_bar, QWidget* form);
  BusinessRollupActions(const BusinessRollupActions&) = delete;
  BusinessRollupActions& operator=(const BusinessRollupActions&) = delete;

  const Set& Actions() const { return actions_; }
  bool CanSave() const;
  bool CanEdit() const;

  // "Filter: <name>" beside the buttons; an empty name hides the mark.
  void SetActiveFilterName(const std::string& name);

  // Save, Cancel, New, Edit and Delete as the edit state allows them (Edit
  // last: the steps follow the list only while Edit is enabled).
  void ApplyEditActions(const BrowseEditActions& allowed);
  // The page and record steps for `position`.
  void UpdateSteps(const Position& position);
  // Every page and record step off.
  void DisableSteps();
  // The steps a list without its rows cannot take: all but First and Last record.
  void DisableStepsForNewSearch();
  // While editing only First and Last page may stay on.
  void KeepOnlyFirstAndLastPage();

  // The action a key on the list asks for (nullptr: the key is not the
  // list's). `selected` and `count` are the list's selected row and rows.
  QAction* ActionForListKey(int key, int selected, int count) const;

 private:
  static void Disable(std::initializer_list<QAction*> actions);

  Set actions_;
  QToolBar* tool_bar_;
  QAction* filter_mark_ = nullptr;
};

}  // namespace zin
