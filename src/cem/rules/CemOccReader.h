// The occupant list of a plot or of a grave, chosen by a small strategy: the
// occupant load-and-save command of the workspace asks the factory for a
// reader and reads through it.
//
// The lists a reader returns belong to the plot or grave object (and so to
// the store), never to the caller. One thread, the store's.
#pragma once

#include <memory>

namespace cem {

class TCEMGrave;
class TCEMPlt;
class TCemocc;

class TCemOccReader {
 public:
  TCemOccReader() = default;
  virtual ~TCemOccReader() = default;
  TCemOccReader(const TCemOccReader&) = delete;
  TCemOccReader& operator=(const TCemOccReader&) = delete;

  virtual TCemocc* ByPlot(const TCEMPlt& cem_plot) = 0;
  virtual TCemocc* ByGrave(const TCEMGrave& cem_grave) = 0;
};

// Reads the occupants of the plot's or grave's occupancy number, in level
// order.
class TCemOccReaderByLevel : public TCemOccReader {
 public:
  TCemocc* ByPlot(const TCEMPlt& cem_plot) override;
  TCemocc* ByGrave(const TCEMGrave& cem_grave) override;
};

class TCemOccReaderFactory {
 public:
  TCemOccReaderFactory() = delete;
  // A new reader on every call; the caller owns it.
  static std::unique_ptr<TCemOccReader> Create();
};

}  // namespace cem
