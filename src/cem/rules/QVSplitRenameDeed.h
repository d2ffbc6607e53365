// A pending split or rename of a deed.
//
// When the certificate number of one grave of a deed with several graves or
// owners changes, the user chooses: rename the deed (all graves and owners
// keep it, it takes the new number) or split it (this grave gets a new deed
// of its own with a temporary deed number; the rest stay). `TQVSplitRenameDeed`
// keeps the choice until the grave is saved, then carries it out in the
// store's working cache through one of two executors. Misuse raises
// `ESplitRenameException`. The deed rows belong to the store. One thread.
#pragma once

#include <memory>
#include <string>

#include "rtl/Exceptions.h"

namespace cem {

class TCEMded;
class TStorage;

enum class TSplitRenameOption { cdSplit, cdRename, cdNotSet };

class ESplitRenameException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "ESplitRenameException"; }
};

class TQVSPlitRenameExecute {
 public:
  virtual ~TQVSPlitRenameExecute() = default;
  virtual void execute(TCEMded* deed, const std::string& new_cert_nbr,
                       const std::string& cem_plot_code, const std::string& old_deed_nbr) = 0;
  TCEMded* Deed() const { return FDeed; }
  void SetDeed(TCEMded* deed) { FDeed = deed; }
  // The store a new deed goes to (borrowed); a split without one raises
  // EAssertionFailed.
  void SetStore(TStorage* store) { FStore = store; }

 protected:
  TCEMded* FDeed = nullptr;
  TStorage* FStore = nullptr;
};

// Adds a new deed with a temporary number and the new certificate number.
// An old deed that cannot be found raises: the grave would otherwise keep
// the shared deed and overwrite it at the write-back.
class TQVSplitExecute : public TQVSPlitRenameExecute {
 public:
  void execute(TCEMded* deed, const std::string& new_cert_nbr, const std::string& cem_plot_code,
               const std::string& old_deed_nbr) override;
};

// Gives the deed the new certificate number.
class TQVRenameExecute : public TQVSPlitRenameExecute {
 public:
  void execute(TCEMded* deed, const std::string& new_cert_nbr, const std::string& cem_plot_code,
               const std::string& old_deed_nbr) override;
};

class TQVSplitRenameDeed {
 public:
  TQVSplitRenameDeed() = default;

  TSplitRenameOption Option() const { return FOption; }
  // Replaces the executor by one for the option (none for cdNotSet).
  void SetOption(TSplitRenameOption option);
  TCEMded* Deed() const { return FDeed; }
  void SetDeed(TCEMded* deed);
  // The store of the grave the split or rename is for (borrowed; it must
  // outlive this object's use); the grave gives its own before a split.
  void SetStore(TStorage* store);
  const std::string& CemPlotCode() const { return FCemPlotCode; }
  void SetCemPlotCode(std::string value) { FCemPlotCode = std::move(value); }
  const std::string& OldDeedNbr() const { return FOldDeedNbr; }
  void SetOldDeedNbr(std::string value) { FOldDeedNbr = std::move(value); }
  const std::string& NewCertNbr() const { return FNewCertNbr; }
  void SetNewCertNbr(std::string value) { FNewCertNbr = std::move(value); }
  bool AllowBlankCertNbr() const { return FAllowBlankCertNbr; }
  void SetAllowBlankCertNbr(bool value) { FAllowBlankCertNbr = value; }
  bool HasExecutor() const { return FQVSplitRenameExecute != nullptr; }

  // Checks the parameters, then runs the executor.
  void Execute();
  void Execute(const std::string& new_cert_nbr, const std::string& cem_plot_code,
               const std::string& old_deed_nbr);

  // True when exactly one deed of the cemetery has the (packed) certificate
  // number and it has more than one owner link or more than one grave.
  static bool CanSplit(TStorage& store, const std::string& cem_code,
                       const std::string& orig_certificate_nbr);
  // True when exactly one deed of the cemetery has the certificate number
  // and it has more than one grave.
  static bool HasMoreThanOneGrave(TStorage& store, const std::string& cem_code,
                                  const std::string& orig_certificate_nbr);

 private:
  TSplitRenameOption FOption = TSplitRenameOption::cdNotSet;
  TCEMded* FDeed = nullptr;
  TStorage* FStore = nullptr;
  std::unique_ptr<TQVSPlitRenameExecute> FQVSplitRenameExecute;
  std::string FCemPlotCode;
  std::string FOldDeedNbr;
  std::string FNewCertNbr;
  bool FAllowBlankCertNbr = false;
};

}  // namespace cem
