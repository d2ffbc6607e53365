/*
 * Tests a new occupant's dates, interment number and death certificate number one after the other
 * and collects a question for each hit. The tests are independent, so one occupant can raise all
 * three. The certificate test looks at stored rows first and at the working cache only when those
 * give no hit.
 */
#include "cem/rules/CEMOccupantChecks.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/QVUtils.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Both blank forms must be excluded, or a missing date of death stored as 0 would compare as
// earlier than the birth.
bool HasDate(rtl::TDateTime value) { return value != 0 && value != zin::kBlankDate; }

// The stored text of a text column, without the NULL text of a NULL column.
std::string TextOf(const std::string& value) {
  return value.size() == 1 && value[0] == '\0' ? std::string() : rtl::Trim(value);
}

}  // namespace

bool DeathCertNbrInUse(TStorage& store, const std::string& death_cert_nbr,
                       const std::string& cem_code, int occ_id_nbr, int occ_level) {
  const std::string wanted = rtl::UpperCase(rtl::Trim(death_cert_nbr));
  if (wanted.empty()) return false;
  // All three key parts must match for a row to count as the same occupant: same cemetery and
  // number but level 2 instead of 1 is another one.
  auto other = [&](const TCustomCemocc& row) {
    return !(row.GetOcccemcode() == cem_code && row.GetOccidnbr() == occ_id_nbr &&
             row.GetOcclevel() == occ_level);
  };
  // All matches are read, not just one, because the first could be the occupant's own row.
  TCemocc* stored = TCemocc_ByCreateFirstPage(
      store, kAllRows, "upper(OCCDEATHCERTNBR) = " + zin::SqlQuote(wanted), "");
  for (int i = 0; stored != nullptr && i < stored->Count(); ++i) {
    if (other(*stored->GetItem(i))) return true;
  }
  // Occupants added since the last save are not in the database yet.
  if (TCemocc* cache = CemoccCache(store)) {
    for (int i = 0; i < cache->Count(); ++i) {
      const TCustomCemocc& row = *cache->GetItem(i);
      // The cached text is trimmed and upper-cased like the wanted one, so " ab12" matches "AB12".
      if (other(row) && rtl::UpperCase(TextOf(row.GetOccdeathcertnbr())) == wanted) return true;
    }
  }
  return false;
}

std::vector<std::string> NewOccupantQuestions(TStorage& store, const TCEMoc& occupant) {
  std::vector<std::string> questions;
  if (HasDate(occupant.GetOccdob()) && HasDate(occupant.GetOccdod()) &&
      occupant.GetOccdod() < occupant.GetOccdob()) {
    questions.push_back("The date of death (" + rtl::DateToStr(occupant.GetOccdod()) +
                        ") is before the date of birth (" + rtl::DateToStr(occupant.GetOccdob()) +
                        "). Do you want to keep these dates?");
  }
  const std::string interment = TextOf(occupant.GetInterment());
  // A blank number is skipped; the uniqueness test gets the upper-case text, the question the
  // formatted number.
  if (!interment.empty() &&
      !IsIntermentNumberUnique(store, occupant.GetOcccemcode(), occupant.GetOccidnbr(),
                               occupant.GetOcclevel(), rtl::UpperCase(interment), true)) {
    questions.push_back("The interment number " + occupant.GetIntermentNumberStr() +
                        " is already used by another occupant. Do you want to keep it?");
  }
  const std::string certificate = TextOf(occupant.GetOccdeathcertnbr());
  // Needs no blank test here, since an empty number counts as not in use.
  if (DeathCertNbrInUse(store, certificate, occupant.GetOcccemcode(), occupant.GetOccidnbr(),
                        occupant.GetOcclevel())) {
    questions.push_back("The death certificate number " + certificate +
                        " is already recorded for another occupant. Do you want to keep it?");
  }
  return questions;
}

}  // namespace cem
