// The colour map of the desktop's action bars (tool and menu bars).
//
// Two key lists name each of the map's colours as a colour name or a
// "$00BBGGRR" number: the standard list for screens of 8 bits per pixel or
// fewer and the richer list otherwise. `LoadColorMap` fills a map from the
// list the depth calls for, then sets the bar colour and the selected
// colours by depth. Colour names follow the system's own names (clBtnFace,
// clMoneyGreen, clDefault ...); clDefault is an invalid QColor, which means
// "the style's own colour".
#pragma once

#include <QColor>
#include <string_view>

#include "rtl/StringList.h"

namespace zin {

struct TStandardColorMap {
  QColor BtnFrameColor, BtnSelectedColor, BtnSelectedFont, Color, DisabledColor, DisabledFontColor,
      DisabledFontShadow, FontColor, FrameBottomRightInner, FrameBottomRightOuter,
      FrameTopLeftInner, FrameTopLeftOuter, HighlightColor, HotColor, HotFontColor, MenuColor,
      SelectedColor, SelectedFontColor, ShadowColor, UnusedColor;
};

// The key lists, lines "KEY=colour".
const rtl::TStringList& StandardColorKeys();
const rtl::TStringList& XPColorKeys();

// A colour name or "$00BBGGRR"; an invalid QColor for clDefault and for
// text that names no colour.
QColor ColorFromName(std::string_view name);

// Fills `map` for a screen of `depth` bits per pixel.
void LoadColorMap(TStandardColorMap& map, int depth);

}  // namespace zin
