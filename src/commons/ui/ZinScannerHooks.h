// The scanner as the image frames see it: two hooks that the program
// installs when it has scanning support, so that the frames stay free of any
// scanning library. Without an installed scanner the frames' scan action is
// disabled; without a lister the scanner options dialog lists no scanner.
// Installing and calling happen on the UI thread.
#pragma once

#include <QImage>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace zin {

// Scans with the chosen scanner and settings (TZinScannerIni) and answers the
// pages; an empty result means the person cancelled. Raises an exception with
// a message a person can act on when scanning fails.
using ImageScanner = std::function<std::vector<QImage>(QWidget* parent)>;
// Installs the scanner (an empty function removes it); answers the one
// installed before.
// Installed by the desktop's start-up (DesktopStartup) and put back as it ends.
ImageScanner SetImageScanner(ImageScanner scanner);
const ImageScanner& InstalledImageScanner();

// The names of the scanners, in the order whose index TZinScannerIni
// stores. Raises when the scanners cannot be listed.
using ScannerSourceLister = std::function<std::vector<std::string>()>;
// Installed by the desktop's start-up (DesktopStartup) and put back as it ends.
ScannerSourceLister SetScannerSourceLister(ScannerSourceLister lister);
const ScannerSourceLister& InstalledScannerSourceLister();

}  // namespace zin
