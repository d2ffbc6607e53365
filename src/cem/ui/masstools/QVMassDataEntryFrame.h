// The entry fields and the work of the mass data entry: a cemetery, a
// beginning and an ending grave address that differ in one numeric level,
// and what every new grave gets (status, date of status, purchase price,
// grave type, and optionally a deed with its date, number and owner).
// `CanContinue` checks the fields and asks the questions; `AddGraves` adds
// one grave per number of the range to the store's working caches, writes a
// line for each address that exists already to the exception file, and
// applies the store once (all or nothing).
//
// The frame owns its exception file (a temporary file deleted with the
// frame); it reads and writes through the store its form gives. UI thread only.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "commons/ui/ZINFrme.h"

namespace Ui {
class QVMassDataEntryFrame;
}  // namespace Ui

class QLabel;
class QLineEdit;

namespace cem {

class TStorage;

class TMassDataEntryFrame : public zin::TZINFrame {
  Q_OBJECT

 public:
  explicit TMassDataEntryFrame(QWidget* parent = nullptr);
  ~TMassDataEntryFrame() override;
  TMassDataEntryFrame(const TMassDataEntryFrame&) = delete;
  TMassDataEntryFrame& operator=(const TMassDataEntryFrame&) = delete;

  // The store the graves are read from and added to (borrowed); the form
  // that holds the frame gives it before the frame is used.
  void SetStore(TStorage& store);

  // Every check in order; shows the first failure (or the answer No) and is
  // false then. Nothing is written.
  bool CanContinue();
  // Adds the graves and applies the store; on a failed apply the store's
  // pending changes are cancelled and the error propagates.
  void AddGraves();
  // Disables every entry field.
  void DisableControls();
  void SetFocustoFirstControl();

  std::string GetCemCode() const;
  std::string GetLevel1() const;
  std::string GetLevel2() const;
  std::string GetLevel3() const;
  std::string GetLevel4() const;
  std::string GetLevel5() const;

  void SetOnRecordAdded(std::function<void()> handler) { FOnRecordAdded = std::move(handler); }
  int NbrofRecords() const { return FNbrofRecords; }
  int RecordOn() const { return FRecordOn; }
  void SetCancel(bool value) { FCancel = value; }
  const std::string& ExceptionFileName() const { return FExceptionFileName; }
  int NbrofExceptions() const { return FNbrofExceptions; }
  // Closes the exception file so that the report can read it.
  void CloseExceptionFile();

  // Published handlers (also run by tests).
  void cboBeginningCemeteryNameCloseUp();
  void cboBeginningCemeteryNameExit();
  void cbBegLvl2Exit();
  void edtEndingLevelEnter(int level);
  void edtDeedNumberPropertiesButtonClick();
  void UpdateEstBoxes();

 protected:
  // Entering an empty ending level proposes its beginning value.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Level {
    QLabel* caption;
    QLineEdit* beginning;
    QLineEdit* ending;
  };
  Level LevelControls(int level) const;  // 3 to 5
  std::string Caption(int level) const;  // 2 to 5, without the colon
  int LevelWidth() const;
  std::string Padded(const std::string& text) const;
  // The deed number the graves get ("" without a deed), adding the deed and
  // the owner link to the working caches as needed.
  std::string PrepareDeed(const std::string& code);
  // `deed_nbr` gives the grave's deed number; it is asked only for a grave
  // that is added, so a skipped address leaves no deed behind.
  void AddOneGrave(const std::string& code, const std::string& cemetery_name, int ranging_level,
                   const std::function<std::string()>& deed_nbr, const std::string& current,
                   const std::string (&beginning)[3], const std::string& level2,
                   const std::string& level1);
  // The owner's contact id: the lookup's key, else the contact of that sort
  // name; 0 when neither names one.
  int OwnerContactId() const;
  // Raises EAssertionFailed while no store is given.
  TStorage& Store() const;

  std::unique_ptr<Ui::QVMassDataEntryFrame> FUi;
  TStorage* FStore = nullptr;
  std::string FDefaultedDeedNbr;
  std::string FOrigLevel2name, FOrigLevel3name, FOrigLevel4name, FOrigLevel5name;
  std::function<void()> FOnRecordAdded;
  int FNbrofRecords = 0;
  int FRecordOn = 0;
  bool FCancel = false;
  std::ofstream FExceptionFile;
  std::string FExceptionFileName;
  int FNbrofExceptions = 0;
};

}  // namespace cem
