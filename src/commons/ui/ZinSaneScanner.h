// Scanning pages from the scanners that SANE knows.
//
// `SaneListDevices` lists the scanners in SANE's order (a stored scanner
// choice is an index into this list). `SaneScan` scans on the calling thread;
// `ScanWithSane` scans on a worker thread behind a modal progress box with a
// Cancel button and is the image grid's scan hook. Options are set by the
// type the device declares for them (a resolution is fixed-point on some
// devices, an integer on others), so callers pass every value as text.
//
// SANE itself is used by one thread at a time: every entry point takes a
// process-wide lock for the whole of its call. SANE starts on first use and
// reads its configuration (SANE_CONFIG_DIR) then, once per process.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "rtl/Exceptions.h"

class QImage;
class QWidget;

namespace zin {

// A scanner could not be listed, opened, set up or read.
class EZinScanError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EZinScanError"; }
};

struct TZinSaneDevice {
  std::string Name;  // SANE's device name, such as "test:0"
  std::string Vendor;
  std::string Model;
  std::string Type;
  // "Vendor Model (name)", as the person picks it from a list.
  std::string ProductName() const;
};

struct TZinSaneScanRequest {
  // Empty: the first device SANE lists.
  std::string DeviceName;
  // The well-known options; empty leaves the device's own setting. A device
  // without the option ignores it.
  std::string Resolution;  // dots per inch
  std::string Mode;        // "Color", "Gray", "Lineart" ...
  std::string Source;      // "Flatbed", "Automatic Document Feeder" ...
  // Any further options by their SANE name; a device without one is an error.
  std::vector<std::pair<std::string, std::string>> Options;
  // Pages to scan; 0 scans until the feeder reports that it is empty.
  int MaxPages = 1;
};

std::vector<TZinSaneDevice> SaneListDevices();
// The product names of SaneListDevices, in its order.
std::vector<std::string> SaneScannerNames();

// Called from the scanning thread with the page (from 1) and how much of it
// has been read (0 to 100, or -1 when the device does not know its length).
using TZinScanProgress = std::function<void(int page, int percent)>;

// Scans on the calling thread. A cancel (the flag set from any thread) ends
// the scan at the next read and gives no pages.
std::vector<QImage> SaneScan(const TZinSaneScanRequest& request, const std::atomic<bool>& cancel,
                             const TZinScanProgress& progress = {});

// Scans on a worker thread while a modal progress box with Cancel shows.
// Empty when the person cancelled; raises EZinScanError with a message a
// person can act on when no scanner is found or the scan fails.
std::vector<QImage> ScanWithSane(QWidget* parent, const TZinSaneScanRequest& request);
// The scanner at `source_index` of SaneListDevices (the stored choice); the
// first scanner when the index is -1 or no longer in the list.
std::vector<QImage> ScanWithSane(QWidget* parent, int source_index);
std::vector<QImage> ScanWithSane(QWidget* parent);

}  // namespace zin
