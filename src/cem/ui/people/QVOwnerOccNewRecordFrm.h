// The quick entry of a new address-book contact: an owner, a reserved-for
// contact, an interested party or an informant that a person types into a
// lookup list. The form takes the name, address, phones, genealogy, user
// fields and notes, checks the organisation's required and recommended
// fields on a contact row that exists only while it is checked, and refuses a
// name and address the address book already holds (unless the organisation
// allows duplicates). It writes nothing lasting: the caller gets the entries
// back through `TNewOwnerOptions` and makes the contact.
//
// `ShowNewOwnerForm`, `ShowNewContactForm` and `ShowNewInformantForm` show
// the same form under three captions. The form works on the global store
// unless one is given. UI thread only.
#pragma once

#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cem/ui/lookup/QVNewPersonEntry.h"
#include "commons/ui/ZinSecondaryForm.h"
#include "rtl/StringList.h"

class QStandardItemModel;

namespace Ui {
class QVOwnerOccNewRecordForm;
}  // namespace Ui

namespace zin {
class TQVRequiredAlertControlColors;
class TZinGetScreenContents;
}  // namespace zin

namespace cem {

class TQVNoteUtils;
class TQVReqAlertTabOrder;
class TQVRequiredAlertValidate;
class TQVUserFieldControls;
class TStorage;

// The notes a person wrote in the form, in the order of the grid: fields
// "Notes", "Date", "CategoryCode", "Alert" and "Secure".
class TNewOwnerNotes {
 public:
  // The longest texts the database takes for a note and a category code.
  static int NotesSize();
  static int CategoryCodeSize();

  void EmptyDataSet() { FRecords.clear(); }
  void Append(TNewPersonNote note) { FRecords.push_back(std::move(note)); }
  int RecordCount() const { return static_cast<int>(FRecords.size()); }
  const std::vector<TNewPersonNote>& Records() const { return FRecords; }

 private:
  std::vector<TNewPersonNote> FRecords;
};

class TNewOwnerOptions {
 public:
  // In: the full name typed in the list (empty for "<Add New>").
  const std::string& NameToAdd() const { return FNameToAdd; }
  void SetNameToAdd(std::string value) { FNameToAdd = std::move(value); }
  // Out: one NAME=VALUE line per control (EDTLASTNAME, CKBISDECEASED, ...),
  // the genealogy memos as MEMCHILDREN, MEMSIBLINGS, MEMRELATIVES and
  // MEMGENEALOGYNOTES.
  rtl::TStringList& NewOwnerData() { return FNewOwnerData; }
  const rtl::TStringList& NewOwnerData() const { return FNewOwnerData; }
  // Out: the notes.
  TNewOwnerNotes& memNotes() { return FmemNotes; }
  const TNewOwnerNotes& memNotes() const { return FmemNotes; }

  // What the lookup lists make the new contact from.
  TNewPersonData ToNewPersonData() const;

 private:
  std::string FNameToAdd;
  rtl::TStringList FNewOwnerData;
  TNewOwnerNotes FmemNotes;
};

class TQVOwnerOccNewRecordForm : public zin::TQVSecondaryForm {
  Q_OBJECT

 public:
  static constexpr const char* kDuplicateWarning =
      "A contact with the same name/address already exists in the database. Click Cancel on the "
      "'New Owner Record' dialog box and select there name from the Owner dropdown list.";
  // The kind of record whose required and recommended fields apply.
  static constexpr int kContactObjectId = 2;

  explicit TQVOwnerOccNewRecordForm(QWidget* parent = nullptr, TStorage* store = nullptr);
  ~TQVOwnerOccNewRecordForm() override;
  TQVOwnerOccNewRecordForm(const TQVOwnerOccNewRecordForm&) = delete;
  TQVOwnerOccNewRecordForm& operator=(const TQVOwnerOccNewRecordForm&) = delete;

  // Splits the typed name into the four name edits, prefills city, state
  // and zip when the options ask for a default address, and colours the
  // captions of required and recommended fields.
  void LoadOwnerOptions(const TNewOwnerOptions& options);
  // The entries and notes into the options (after OK).
  void StoreOwnerOptions(TNewOwnerOptions& options);
  // The check of OK: false keeps the form open (duplicate, or No to the
  // recommended-field list); missing required fields raise
  // zin::EZinSimpleOrDetailException with their list, showing their page.
  bool FormCloseQuery();
  // Re-cases the four name parts (leaving a name edit).
  void NameExit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class NotesModel;

  void FormCreate() override;
  void FormShow() override;
  // A control of the genealogy frame, found by its name, so that the page
  // takes any frame that carries the genealogy controls' names.
  template <class T>
  T* PersHist(const char* name) const;
  void SetOwnerFieldLengths();
  void UpdateDateEst(int pair);
  void ConfigureCategoryColumn();
  // The entries as the lookup lists read them, without notes.
  rtl::TStringList ScreenValues();
  void TrimEntries();
  // Checks the entries on a contact row that leaves the store again;
  // answers whether required fields are missing and recommended ones empty.
  void ValidateThroughTempContact(bool& has_errors, bool& has_alerts);
  void ShowPageOfView(int view);
  void RemoveBlankNotes();
  void NoteFlagsChanged(int row);

  std::unique_ptr<Ui::QVOwnerOccNewRecordForm> FUi;
  TStorage* FStore;
  QStandardItemModel* FNotes;
  std::unique_ptr<TQVReqAlertTabOrder> FReqAlertTab;
  std::unique_ptr<TQVUserFieldControls> FUserFields;
  std::unique_ptr<zin::TQVRequiredAlertControlColors> FQvSetColors;
  std::unique_ptr<TQVRequiredAlertValidate> FQVRequiredAlertValidate;
  std::unique_ptr<zin::TZinGetScreenContents> FGetControls;
  std::unique_ptr<TQVNoteUtils> FQVNoteUtils;
  bool FAskingNoteFlags = false;
};

// Each shows the form under its caption ("New Owner Record", "New Contact
// Record", "New Informant Record") starting from the options, and answers
// true with the options filled when the person pressed OK.
bool ShowNewOwnerForm(TNewOwnerOptions& options, TStorage* store = nullptr);
bool ShowNewContactForm(TNewOwnerOptions& options, TStorage* store = nullptr);
bool ShowNewInformantForm(TNewOwnerOptions& options, TStorage* store = nullptr);

// The form for a caption a lookup list asks for; nothing when cancelled.
std::optional<TNewPersonData> EnterNewPersonThroughQuickEntry(const std::string& caption,
                                                              const std::string& name_to_add);

}  // namespace cem
