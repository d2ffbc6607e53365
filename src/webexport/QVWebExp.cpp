// The web exporter's program entry.
#include <iostream>

#include "rtl/BuildVersion.h"

int main() {
  std::cout << rtl::build::kFileDescription << ", Build " << rtl::build::kFileVersion << "\n"
            << rtl::build::kCopyright << "\n\n";
  return 0;
}
