// The process-wide state of the model framework that tests change: the
// global domain catalogue, which a store's connection fills and tests fill
// with sizes of their own.
#include <string>

#include "commons/ddl/ZinDaoDomains.h"
#include "support/state/StateChecks.h"
#include "support/state/StateDescriptions.h"

namespace testsupport {
namespace {

std::string DescribeDomainCatalogue() {
  const zin::TZinDaoDomains& domains = zin::GlobalZinDaoDomains();
  std::string text = "database " + DescribeAddress(domains.Database()) + "\n";
  for (int i = 0; i < domains.DomainCount(); ++i) {
    text += domains.Domains(i).Name() + " " + std::to_string(domains.Domains(i).Size()) + "\n";
  }
  return text;
}

const StateCheckRegistration kDomains{"ddl domain catalogue", DescribeDomainCatalogue};

}  // namespace
}  // namespace testsupport
