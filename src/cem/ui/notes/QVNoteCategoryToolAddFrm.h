// Adding a note category on the spot ("New Note Category"): a code and a
// description, written at once with the next category id.
//
// `ShowNewNoteCategory` shows the form modally (through the framework's
// modal runner) and saves the category through the store it is given. `RegisterNotesForms`
// registers the note dialogs by class name and makes this form the note category lookup's way of
// adding a category; the main window calls it once at start. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commons/ui/ZinSecondaryForm.h"

namespace Ui {
class QVNoteCategoryToolAddForm;
}  // namespace Ui

namespace cem {

class TStorage;

class TQVNoteCategoryToolAddForm : public zin::TQVSecondaryForm {
  Q_OBJECT

 public:
  static constexpr const char* kBlankCode = "Code may not be left blank.  Please enter a code.";

  explicit TQVNoteCategoryToolAddForm(QWidget* parent = nullptr);
  ~TQVNoteCategoryToolAddForm() override;

  void SetValues(const std::string& code, const std::string& description);
  std::string Code() const;
  std::string Description() const;
  // The check of OK: raises zin::EZinSimpleOrDetailException while the
  // trimmed code is blank.
  void FormCloseQuery() const;

 private:
  std::unique_ptr<Ui::QVNoteCategoryToolAddForm> FUi;
};

// True when the person added a category: `code` and `description` hold its
// values and `id` its new id. An error of the immediate save propagates.
bool ShowNewNoteCategory(std::string& code, std::string& description, std::int32_t& id,
                         TStorage& store);

void RegisterNotesForms();

}  // namespace cem
