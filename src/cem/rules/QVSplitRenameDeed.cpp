/*
 * Splits or renames a deed through an executor picked by the chosen option. The executor receives
 * the deed and store known at that moment, and later changes to either are passed on, so they may
 * be set before or after the option. Running it hands back the deed it ends with: a newly added
 * one after a split, the same one after a rename. The static queries change no deed and tell
 * whether a certificate number belongs to a single deed that is shared.
 */
#include "cem/rules/QVSplitRenameDeed.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsDeedsStore.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/QVUtils.h"

namespace cem {

namespace {

// The deeds of the cemetery with that certificate number (packed).
TCemdeed* DeedsWithCertificate(TStorage& store, const std::string& cem_code,
                               const std::string& cert_nbr) {
  return TCemdeed_FilterByCodeCertificateNbr(store, cem_code, cert_nbr);
}

// Unpacks and repacks the stored number, so that the grave and link lookups both get the key in
// the form PackDeedNbr produces.
std::string DeedKey(const TCustomCemdeed& deed) {
  return PackDeedNbr(UnpackDeedNbr(deed.GetDeednbr()));
}

int GraveCount(const TCustomCemdeed& deed) {
  TCemplot* graves = TCemplot_ByCodeDeednbrFK(StoreOf(deed), deed.GetDeedcemcode(), DeedKey(deed));
  return graves == nullptr ? 0 : graves->Count();
}

int LinkCount(const TCustomCemdeed& deed) {
  TQvContactsDeeds* links =
      TQvContactsDeeds_ByDeedcemcodeDeednbrFK(StoreOf(deed), deed.GetDeedcemcode(), DeedKey(deed));
  return links == nullptr ? 0 : links->Count();
}

}  // namespace

void TQVSplitExecute::execute(TCEMded* /*deed*/, const std::string& new_cert_nbr,
                              const std::string& cem_plot_code, const std::string& old_deed_nbr) {
  if (FStore == nullptr) rtl::AssertionFailed("A deed split has no store", __FILE__, __LINE__);
  TStorage& store = *FStore;
  // The old number is packed before the lookup by key, so callers may pass it as displayed.
  TCemdeed* old_rows =
      TCemdeed_ByPK(store, cem_plot_code, TCEMGraveUtils::PackDeedOrCertNbr(old_deed_nbr));
  if (old_rows == nullptr || old_rows->Count() == 0) {
    throw ESplitRenameException("The deed " + old_deed_nbr + " of cemetery " + cem_plot_code +
                                " to split was not found");
  }
  // Copied before the new row is added, so the code no longer depends on the looked-up row. The
  // new deed thus takes its cemetery from the stored deed.
  const std::string old_code = old_rows->GetItem(0)->GetDeedcemcode();
  TCEMded* added = RuleRow<TCEMded>(NeedCache(CemdeedCache(store)).Add());
  // Publishes the new deed as the result; the caller reads it through Deed() after the call.
  FDeed = added;
  added->SetDeedcemcode(old_code);
  added->SetDeedNbrStr(NextTemporaryDeedNbr());
  added->SetCertificateNbrStr(new_cert_nbr);
}

void TQVRenameExecute::execute(TCEMded* deed, const std::string& new_cert_nbr,
                               const std::string& /*cem_plot_code*/,
                               const std::string& /*old_deed_nbr*/) {
  // A rename works on the deed object itself and needs neither the store nor the old number, so
  // this is its only precondition.
  if (deed == nullptr) throw ESplitRenameException("Must set Deed property before calling execute");
  deed->SetCertificatenbr(PackCertificateNbr(new_cert_nbr));
  FDeed = deed;
}

void TQVSplitRenameDeed::SetOption(TSplitRenameOption option) {
  FOption = option;
  // Dropping the executor first means that cdNotSet leaves none, and Execute then raises.
  FQVSplitRenameExecute.reset();
  if (option == TSplitRenameOption::cdSplit) {
    FQVSplitRenameExecute = std::make_unique<TQVSplitExecute>();
  } else if (option == TSplitRenameOption::cdRename) {
    FQVSplitRenameExecute = std::make_unique<TQVRenameExecute>();
  }
  if (FQVSplitRenameExecute) {
    // A fresh executor starts with null pointers, so whatever was set before the option has to be
    // handed over here.
    FQVSplitRenameExecute->SetDeed(FDeed);
    FQVSplitRenameExecute->SetStore(FStore);
  }
}

void TQVSplitRenameDeed::SetStore(TStorage* store) {
  FStore = store;
  if (FQVSplitRenameExecute) FQVSplitRenameExecute->SetStore(store);
}

void TQVSplitRenameDeed::SetDeed(TCEMded* deed) {
  FDeed = deed;
  if (FQVSplitRenameExecute) FQVSplitRenameExecute->SetDeed(deed);
}

void TQVSplitRenameDeed::Execute() {
  // These checks belong to the form without arguments; the other overload tests only that an
  // executor exists.
  if (FNewCertNbr.empty() && !FAllowBlankCertNbr) {
    throw ESplitRenameException("Must set NewCertNumber property before calling execute");
  }
  if (FCemPlotCode.empty()) {
    throw ESplitRenameException("Must set CemPlotCode property before calling execute");
  }
  if (FOldDeedNbr.empty()) {
    throw ESplitRenameException("Must set FOldDeedNbr property before calling execute");
  }
  Execute(FNewCertNbr, FCemPlotCode, FOldDeedNbr);
}

void TQVSplitRenameDeed::Execute(const std::string& new_cert_nbr, const std::string& cem_plot_code,
                                 const std::string& old_deed_nbr) {
  if (!FQVSplitRenameExecute) {
    throw ESplitRenameException("Must set Option property before calling execute");
  }
  FQVSplitRenameExecute->execute(FDeed, new_cert_nbr, cem_plot_code, old_deed_nbr);
  // Reached only when the executor did not throw, so a failed split leaves the previous deed in
  // place.
  FDeed = FQVSplitRenameExecute->Deed();
}

bool TQVSplitRenameDeed::CanSplit(TStorage& store, const std::string& cem_code,
                                  const std::string& orig_certificate_nbr) {
  if (orig_certificate_nbr.empty()) return false;
  TCemdeed* deeds = DeedsWithCertificate(store, cem_code, orig_certificate_nbr);
  // With no deed, or several sharing the number, it is not clear which one to split, so the answer
  // is no.
  if (deeds == nullptr || deeds->Count() != 1) return false;
  const TCustomCemdeed& deed = *deeds->GetItem(0);
  // One owner and three graves can be split, one of each cannot. Graves are counted only when the
  // links do not already decide it.
  return LinkCount(deed) > 1 || GraveCount(deed) > 1;
}

bool TQVSplitRenameDeed::HasMoreThanOneGrave(TStorage& store, const std::string& cem_code,
                                             const std::string& orig_certificate_nbr) {
  if (orig_certificate_nbr.empty()) return false;
  // Unlike CanSplit, this packs the number itself, so it takes the unpacked form.
  TCemdeed* deeds = DeedsWithCertificate(store, cem_code,
                                         TCEMGraveUtils::PackDeedOrCertNbr(orig_certificate_nbr));
  return deeds != nullptr && deeds->Count() == 1 && GraveCount(*deeds->GetItem(0)) > 1;
}

}  // namespace cem
