/*
 * Lists two users' report assignments and replaces the second user's with the first's. Finishing
 * an edit in a name box runs LoadUserReports, which reads that user's options inside an
 * OtherUsersOptions scope and keeps path, key and section in hidden tree columns. btnCopyClick
 * reloads the source list the same way, then writes from those rows rather than from the source
 * user's options, because the shared options service points at one user at a time. The form around
 * the frame swaps the dialog's window title while it is shown.
 */
#include "commons/admin/ZinSysPrefReportCopyFrm.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "commons/admin/ZinReportPanelServices.h"
#include "commons/ibexpress/ZinAuthListings.h"
#include "commons/ibexpress/ZinIbxConnection.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinCategoryDetailFrm.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinStringsLists.h"
#include "rtl/SysUtils.h"
#include "ui_ZinSysPrefReportCopyFrame.h"

namespace zin {
namespace {

// Column 0 holds the place caption. The last three columns are hidden and carry what btnCopyClick
// writes back: the stored value, its key and its section.
constexpr int kValueColumn = 1;
constexpr int kPathColumn = 2;
constexpr int kKeyColumn = 3;
constexpr int kSectionColumn = 4;

// Starts false, so copying is denied until SetReportCopyAllowed(true) is called.
bool& CopyAllowed() {
  static bool allowed = false;
  return allowed;
}

// A case-sensitive prefix test on seven characters: "Reports" and "Reports3" pass, "Report3" does
// not.
bool IsReportKey(const std::string& key) {
  return key.size() >= 7 && key.compare(0, 7, "Reports") == 0;
}

// Empty when the service's file is not the metadata-backed kind; OtherUsersOptions then switches
// back with that empty name.
std::string CurrentOptionsUser() {
  auto* file = dynamic_cast<meta::TZinMetadataUserINIFile*>(&meta::UserINIOptionsService().INI());
  return file != nullptr ? file->UserName() : std::string();
}

// Points the user options at another user for the scope and back afterwards,
// also when the work in between fails.
class OtherUsersOptions {
 public:
  // The current user is read in the initializer, before the body switches; reading it later would
  // remember the wrong user.
  explicit OtherUsersOptions(const std::string& user) : FRemembered(CurrentOptionsUser()) {
    meta::UserINIOptionsService().SetUserName(user);
  }
  ~OtherUsersOptions() {
    // The destructor may run while another exception unwinds, where a second one escaping would
    // end the process, so a failed switch back is reported here instead.
    try {
      meta::UserINIOptionsService().SetUserName(FRemembered);
    } catch (const std::exception& e) {
      HandleApplicationException(e);
    }
  }
  OtherUsersOptions(const OtherUsersOptions&) = delete;
  OtherUsersOptions& operator=(const OtherUsersOptions&) = delete;
  TCustomIniFile& INI() { return meta::UserINIOptionsService().INI(); }

 private:
  std::string FRemembered;
};

void StretchValueColumn(QTreeWidget* list_view) {
  QHeaderView* header = list_view->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(kValueColumn, QHeaderView::Stretch);
  list_view->setColumnWidth(0, 160);
  // Hidden, not removed: the copy step reads these cells.
  for (const int hidden : {kPathColumn, kKeyColumn, kSectionColumn})
    list_view->setColumnHidden(hidden, true);
}

}  // namespace

bool ReportCopyAllowed() { return CopyAllowed(); }
void SetReportCopyAllowed(bool value) { CopyAllowed() = value; }

TZinSysPrefReportCopyFrame::TZinSysPrefReportCopyFrame(QWidget* parent)
    : TZINUIFrame(parent), FUi(std::make_unique<Ui::ZinSysPrefReportCopyFrame>()) {
  FUi->setupUi(this);
  setObjectName("frameReportCopy");
  LoadUsers();
  LoadClassListNames();
  // Sets the Copy button's initial state, since the signals are connected further down.
  cbUserNameChange();
  StretchValueColumn(FUi->lvCopyFromUserReports);
  StretchValueColumn(FUi->lvCopyToUserReports);
  connect(FUi->cbCopyFromUserName, &QLineEdit::textChanged, this, [this] { cbUserNameChange(); });
  connect(FUi->cbCopyToUserName, &QLineEdit::textChanged, this, [this] { cbUserNameChange(); });
  // Typing just updates the button; the options are read when the edit is finished, not on every
  // keystroke.
  connect(FUi->cbCopyFromUserName, &QLineEdit::editingFinished, this,
          GuardedSlot([this] { cbCopyFromUserNameCloseUp(); }));
  connect(FUi->cbCopyToUserName, &QLineEdit::editingFinished, this,
          GuardedSlot([this] { cbCopyToUserNameCloseUp(); }));
  connect(FUi->btnCopy, &QPushButton::clicked, this, GuardedSlot([this] { btnCopyClick(); }));
}

TZinSysPrefReportCopyFrame::~TZinSysPrefReportCopyFrame() = default;

void TZinSysPrefReportCopyFrame::LoadUsers() {
  FUi->cbCopyFromUserName->Clear();
  FUi->cbCopyToUserName->Clear();
  TZinIbxDataModule* connection = ZinIbxDataModule();
  // Without a connection both boxes stay empty, but the frame still opens.
  if (connection == nullptr || !connection->Connected()) return;
  for (const std::string& user : ListApplicationUsers(*connection)) {
    FUi->cbCopyFromUserName->AddItemValuePair(user, user);
    FUi->cbCopyToUserName->AddItemValuePair(user, user);
  }
}

void TZinSysPrefReportCopyFrame::LoadClassListNames() {
  FClassListNames.Clear();
  const std::string program =
      std::filesystem::path(PlatformEnvironment::ProgramPath()).stem().string();
  rtl::TStringList lines;
  // The section name is the upper-cased program name without extension plus a suffix: a program
  // file demo.exe reads "DEMOPrimaryTasks".
  AppIni().ReadSectionValues(rtl::UpperCase(program) + "PrimaryTasks", lines);
  for (int i = 0; i < lines.Count(); ++i) {
    rtl::TStringList items;
    SplitQuoted(lines.ValueFromIndex(i), "&", items);
    // A value "Orders&TOrderForm" splits into two items and is stored turned round as
    // "TOrderForm=Orders", so the class name becomes the lookup key. Values with fewer than two
    // parts are skipped.
    if (items.Count() < 2) continue;
    FClassListNames.Add(items[1] + "=" + items[0]);
  }
}

// Falls back to the raw section name, so an assignment of an unlisted form still shows a place.
std::string TZinSysPrefReportCopyFrame::PlaceCaption(const std::string& section) const {
  const int index = FClassListNames.IndexOfName(section);
  return index >= 0 ? FClassListNames.ValueFromIndex(index) : section;
}

void TZinSysPrefReportCopyFrame::LoadUserReports(const std::string& user_name,
                                                 QTreeWidget* list_view) {
  list_view->clear();
  {
    // The inner block ends the switch to the other user as soon as reading is done.
    OtherUsersOptions options(user_name);
    rtl::TStringList sections;
    options.INI().ReadSections(sections);
    for (int s = 0; s < sections.Count(); ++s) {
      rtl::TStringList lines;
      options.INI().ReadSectionValues(sections[s], lines);
      for (int k = 0; k < lines.Count(); ++k) {
        const std::string key = lines.Names(k);
        if (!IsReportKey(key)) continue;
        auto* item = new QTreeWidgetItem(list_view);
        item->setText(0, QString::fromStdString(PlaceCaption(sections[s])));
        const std::string relative = lines.ValueFromIndex(k);
        // The full path serves just the existence check and the caption; the row keeps the
        // relative path as stored, so the copy writes the same value.
        const std::string full = FullReportPath(relative);
        std::error_code error;
        // The row already exists here, so a missing template leaves it with its place alone and an
        // empty section cell, which btnCopyClick tests for. The error_code overload makes a path
        // that cannot be checked count as missing instead of throwing.
        if (!std::filesystem::is_regular_file(full, error)) continue;
        item->setText(kValueColumn, QString::fromStdString(ReportCaptionOf(full)));
        item->setText(kPathColumn, QString::fromStdString(relative));
        item->setText(kKeyColumn, QString::fromStdString(key));
        item->setText(kSectionColumn, QString::fromStdString(sections[s]));
      }
    }
  }
  StretchValueColumn(list_view);
}

void TZinSysPrefReportCopyFrame::cbCopyFromUserNameCloseUp() {
  LoadUserReports(FUi->cbCopyFromUserName->text().toStdString(), FUi->lvCopyFromUserReports);
}

void TZinSysPrefReportCopyFrame::cbCopyToUserNameCloseUp() {
  LoadUserReports(FUi->cbCopyToUserName->text().toStdString(), FUi->lvCopyToUserReports);
}

void TZinSysPrefReportCopyFrame::cbUserNameChange() {
  FUi->btnCopy->setEnabled(!rtl::Trim(FUi->cbCopyFromUserName->text().toStdString()).empty() &&
                           !rtl::Trim(FUi->cbCopyToUserName->text().toStdString()).empty());
}

void TZinSysPrefReportCopyFrame::btnCopyClick() {
  const std::string from = rtl::Trim(FUi->cbCopyFromUserName->text().toStdString());
  const std::string to = rtl::Trim(FUi->cbCopyToUserName->text().toStdString());
  // Both names are trimmed first, so "ann" and " ann" count as the same user.
  if (from == to) {
    ShowMessageDialog("The copy from user may not be the same as the copy to user.",
                      TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    return;
  }
  // The list shows the user it was loaded for; a name typed since counts.
  cbCopyFromUserNameCloseUp();
  QTreeWidget* source = FUi->lvCopyFromUserReports;
  if (source->topLevelItemCount() == 0) {
    ShowMessageDialog("The copy from user does not have any reports assigned to them.",
                      TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    return;
  }
  if (ShowMessageDialog(
          "Are you sure you wish to copy the reports to this user?  NOTE:  Once this is done, it "
          "cannot be undone even by cancelling the form.",
          TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
    return;
  {
    // From here the service points at the receiving user; the source rows were loaded before, in a
    // scope that has already closed.
    OtherUsersOptions options(to);
    TCustomIniFile& ini = options.INI();
    rtl::TStringList sections;
    ini.ReadSections(sections);
    for (int s = 0; s < sections.Count(); ++s) {
      rtl::TStringList keys;
      // The key names are collected into a separate list first, so deleting keys does not disturb
      // the loop. Keys without the report prefix are left alone.
      ini.ReadSection(sections[s], keys);
      for (int k = 0; k < keys.Count(); ++k)
        if (IsReportKey(keys[k])) ini.DeleteKey(sections[s], keys[k]);
    }
    for (int i = 0; i < source->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = source->topLevelItem(i);
      const std::string section = item->text(kSectionColumn).toStdString();
      // An empty section marks a row whose template file was not found; it has no key or path to
      // write.
      if (section.empty()) continue;
      ini.WriteString(section, item->text(kKeyColumn).toStdString(),
                      item->text(kPathColumn).toStdString());
    }
    // Must run before the scope closes, while the service still points at the receiving user.
    ini.UpdateFile();
  }
  // The reload reads the box's text untrimmed, so the trimmed name is put back first to show the
  // user just written.
  FUi->cbCopyToUserName->setText(QString::fromStdString(to));
  cbCopyToUserNameCloseUp();
  ShowMessageDialog("The report setup has been copied.", TMsgDlgType::mtInformation,
                    {TMsgDlgBtn::mbOK});
}

TZinSysPrefReportCopyForm::TZinSysPrefReportCopyForm(QWidget* owner)
    : TZinCategoryDetailPanelForm(owner), FFrame(new TZinSysPrefReportCopyFrame(this)) {
  setObjectName("ZinSysPrefReportCopyForm");
  setWindowTitle("Copy Report");
  resize(482, 366);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FFrame);
  FormCreate();
}

void TZinSysPrefReportCopyForm::showEvent(QShowEvent* e) {
  TZinCategoryDetailPanelForm::showEvent(e);
  FormShow();
}

void TZinSysPrefReportCopyForm::hideEvent(QHideEvent* e) {
  FormHide();
  TZinCategoryDetailPanelForm::hideEvent(e);
}

void TZinSysPrefReportCopyForm::FormShow() {
  FormUpdateUIAction()->trigger();
  // A second show without a hide between must not save "Copy Report" as the old title, so the flag
  // blocks it.
  if (CategoryForm() == nullptr || FCaptionTaken) return;
  FOldCaption = CategoryForm()->windowTitle();
  FCaptionTaken = true;
  CategoryForm()->setWindowTitle("Copy Report");
}

void TZinSysPrefReportCopyForm::FormHide() {
  // Restores the title just when FormShow saved one; clearing the flag lets the next show save
  // afresh.
  if (CategoryForm() == nullptr || !FCaptionTaken) return;
  CategoryForm()->setWindowTitle(FOldCaption);
  FCaptionTaken = false;
}

}  // namespace zin
