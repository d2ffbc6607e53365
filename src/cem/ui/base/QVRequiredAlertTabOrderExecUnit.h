// Takes the controls of an entry form out of the tab order, or puts them
// back, by the required and recommended field rules, so that a person who
// tabs through the form only meets the fields the organisation declared.
//
// It acts only when the options row's SkipWithNoRules flag is on and the
// form is one of the five entry forms whose kind of record (1 grave, 2
// contact, 3 occupant) follows from its class name; the rules come from the
// process's rule cache (`QVReqAlerts`). A control's rule is the one of its
// name without the leading lower-case prefix. The form is borrowed. UI
// thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

namespace cem {

// The kind of record of an entry form's class name (compared upper-cased,
// without a namespace): 1, 2 or 3; 0 for every other form.
std::int32_t ReqAlertObjectIdOfForm(const std::string& class_name);

class TQVReqAlertTabOrder {
 public:
  TQVReqAlertTabOrder() = default;
  TQVReqAlertTabOrder(const TQVReqAlertTabOrder&) = delete;
  TQVReqAlertTabOrder& operator=(const TQVReqAlertTabOrder&) = delete;

  QWidget* Form() const { return FForm; }
  void SetForm(QWidget* form) { FForm = form; }
  std::int32_t ObjectID() const { return FObjectID; }

  // Nothing without a form. Otherwise the object id follows from the form's
  // class name; for an entry form, and while the option asks for it, every
  // control with a rule is made a tab stop unless its rule is none, a check
  // box without a rule stops being one, and other controls without a rule
  // are left alone. The options row is read through the global store; with
  // the store closed the option counts as off.
  void Execute();

  // Replaces how the SkipWithNoRules option is read (tests); an empty
  // function restores the options row. Returns the one replaced.
  static std::function<bool()> SetSkipWithNoRulesSource(std::function<bool()> source);

 private:
  void Visit(QWidget* control, QWidget* next_sibling);

  QPointer<QWidget> FForm;
  std::int32_t FObjectID = 0;
};

}  // namespace cem
