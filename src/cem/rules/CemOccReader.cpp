/*
 * Both reads pass on the pointer that the plot's or grave's own GetCemOcc returns, so no list is
 * built or freed here.
 */
#include "cem/rules/CemOccReader.h"

#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMPltBusinessRules.h"

namespace cem {

TCemocc* TCemOccReaderByLevel::ByPlot(const TCEMPlt& cem_plot) { return cem_plot.GetCemOcc(); }

TCemocc* TCemOccReaderByLevel::ByGrave(const TCEMGrave& cem_grave) {
  return cem_grave.GetCemOcc();
}

std::unique_ptr<TCemOccReader> TCemOccReaderFactory::Create() {
  return std::make_unique<TCemOccReaderByLevel>();
}

}  // namespace cem
