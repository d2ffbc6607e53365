/*
 * Asks for a code and a description in a modal form and stores them as a new category. OK runs
 * FormCloseQuery first, and its exception skips the modal result, so the form stays open. After
 * mrOk, ShowNewNoteCategory draws an id, adds the category to the store's cache and applies it at
 * once; RegisterNotesForms offers the same path to the category lookup.
 */
#include "cem/ui/notes/QVNoteCategoryToolAddFrm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui_QVNoteCategoryToolAddFrm.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvNoteCategoriesModels.h"
#include "cem/ddl/QvNoteCategoriesStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/lookup/QVComboNoteCategories.h"
#include "cem/ui/notes/QVNotesDialogFrm.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

TQVNoteCategoryToolAddForm::TQVNoteCategoryToolAddForm(QWidget* parent)
    : zin::TQVSecondaryForm(parent, Qt::Dialog),
      FUi(std::make_unique<Ui::QVNoteCategoryToolAddForm>()) {
  FUi->setupUi(this);
  FormCreate();
  connect(FUi->btnOK, &QPushButton::clicked, this, zin::GuardedSlot([this] {
            FormCloseQuery();
            SetModalResult(zin::mrOk);
          }));
  connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(zin::mrCancel); });
}

TQVNoteCategoryToolAddForm::~TQVNoteCategoryToolAddForm() = default;

void TQVNoteCategoryToolAddForm::SetValues(const std::string& code,
                                           const std::string& description) {
  FUi->edtCode->setText(QString::fromStdString(code));
  FUi->memDescription->setPlainText(QString::fromStdString(description));
}

std::string TQVNoteCategoryToolAddForm::Code() const { return FUi->edtCode->text().toStdString(); }

std::string TQVNoteCategoryToolAddForm::Description() const {
  return FUi->memDescription->toPlainText().toStdString();
}

// A code made of spaces counts as blank, but the trimming is just for this test: " AB " passes and
// Code() returns it with its spaces.
void TQVNoteCategoryToolAddForm::FormCloseQuery() const {
  if (!rtl::Trim(Code()).empty()) return;
  rtl::TStringList errors;
  errors.Add(kBlankCode);
  throw zin::EZinSimpleOrDetailException("", errors);
}

bool ShowNewNoteCategory(std::string& code, std::string& description, std::int32_t& id,
                         TStorage& target) {
  TQVNoteCategoryToolAddForm form;
  form.SetValues(code, description);
  // Cancel leaves `code`, `description` and `id` as the caller passed them.
  if (form.ShowModal() != zin::mrOk) return false;
  code = form.Code();
  description = form.Description();
  // The id is drawn before the cache check and the save, so a failure in either leaves that number
  // unused. The caller's variables are already overwritten by then.
  id = target.GenID("qv_note_category_ids", 1);
  TQvNoteCategories* cache = QvNoteCategoriesCache(target);
  ZIN_ASSERT(cache != nullptr, "The cemetery data store is not open");
  auto* category = cache->Add();
  category->SetQvCategoryId(id);
  category->SetCode(code);
  category->SetDescr(description);
  target.ApplyNoteCategories();
  return true;
}

void RegisterNotesForms() {
  zin::RegisterFormClass<TQVNotesDialogForm>("TQVNotesDialogForm");
  zin::RegisterFormClass<TQVNoteCategoryToolAddForm>("TQVNoteCategoryToolAddForm");
  // The lookup needs just the code, so the description starts out empty and is dropped afterwards
  // together with the id.
  InstallNewNoteCategoryEntry([](TStorage& store, std::string& code) {
    std::string description;
    std::int32_t id = 0;
    return ShowNewNoteCategory(code, description, id, store);
  });
}

}  // namespace cem
