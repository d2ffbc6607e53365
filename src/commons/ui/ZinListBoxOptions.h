// The drop-down layout a combo filler wishes for its combos.
#pragma once

#include <string>

namespace zin {

struct TZinListBoxOptions {
  bool Titles = false;
  // Column titles and widths (in characters), separated by TAB when the text
  // holds one, else by ";".
  std::string TitleText;
  std::string ColWidths;
  int Width = 0;
};

}  // namespace zin
