/*
 * Keeps the two scanner hooks in function-local statics, each created empty on first use, so
 * installing one does not depend on start-up order; installing hands back the previous function
 * for later restoring.
 */
#include "commons/ui/ZinScannerHooks.h"

#include <utility>

namespace zin {

namespace {
ImageScanner& Scanner() {
  static ImageScanner scanner;
  return scanner;
}
ScannerSourceLister& Lister() {
  static ScannerSourceLister lister;
  return lister;
}
}  // namespace

ImageScanner SetImageScanner(ImageScanner scanner) {
  return std::exchange(Scanner(), std::move(scanner));
}

const ImageScanner& InstalledImageScanner() { return Scanner(); }

ScannerSourceLister SetScannerSourceLister(ScannerSourceLister lister) {
  return std::exchange(Lister(), std::move(lister));
}

const ScannerSourceLister& InstalledScannerSourceLister() { return Lister(); }

}  // namespace zin
