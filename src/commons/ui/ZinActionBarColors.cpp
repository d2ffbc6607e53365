/*
 * Turns lists of "KEY=colour" lines into a filled colour map. The two lists are built once, on
 * first use, but their names are resolved on each load, and several of them come from the
 * application's palette. A map is therefore a snapshot: after a palette change it must be loaded
 * again. The screen depth picks the list, and the assignments at the end of the load override what
 * the list gave.
 */
#include "commons/ui/ZinActionBarColors.h"

#include <QGuiApplication>
#include <QPalette>
#include <utility>

#include "commons/ui/ZinSetControlColors.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

// The two lists differ only in COLOR and MENUCOLOR: white and nearly white when `rich`, the button
// face otherwise.
rtl::TStringList MakeKeys(bool rich) {
  rtl::TStringList keys;
  const std::pair<const char*, const char*> lines[] = {
      {"BTNFRAMECOLOR", "clTeal"},
      {"BTNSELECTEDCOLOR", "clMoneyGreen"},
      {"BTNSELECTEDFONT", "clWindowText"},
      {"COLOR", rich ? "clWhite" : "clBtnFace"},
      {"DISABLEDCOLOR", "clDefault"},
      {"DISABLEDFONTCOLOR", "clGrayText"},
      {"DISABLEDFONTSHADOW", "clBtnHighlight"},
      {"FONTCOLOR", "clWindowText"},
      {"FRAMEBOTTOMRIGHTINNER", "clBtnShadow"},
      {"FRAMEBOTTOMRIGHTOUTER", "clBlack"},
      {"FRAMETOPLEFTINNER", "clBtnHighlight"},
      {"FRAMETOPLEFTOUTER", "clBtnFace"},
      {"HIGHLIGHTCOLOR", "clWhite"},
      {"HOTCOLOR", "clDefault"},
      {"HOTFONTCOLOR", "clDefault"},
      {"MENUCOLOR", rich ? "$00FFFFFE" : "clBtnFace"},
      {"SELECTEDCOLOR", "clMoneyGreen"},
      {"SELECTEDFONTCOLOR", "clBlack"},
      {"SHADOWCOLOR", "clBtnShadow"},
      {"UNUSEDCOLOR", "clWhite"},
  };
  for (const auto& [key, value] : lines) keys.Add(std::string(key) + "=" + value);
  return keys;
}

// Reads the palette at the time of the call, so nothing is cached here.
QColor PaletteColor(QPalette::ColorGroup group, QPalette::ColorRole role) {
  return QGuiApplication::palette().color(group, role);
}

}  // namespace

const rtl::TStringList& StandardColorKeys() {
  static const rtl::TStringList keys = MakeKeys(false);
  return keys;
}

const rtl::TStringList& XPColorKeys() {
  static const rtl::TStringList keys = MakeKeys(true);
  return keys;
}

// Names match in any letter case. A name not listed below falls through to an invalid QColor, the
// same result that clDefault gets.
QColor ColorFromName(std::string_view name) {
  if (!name.empty() && name[0] == '$') {
    bool ok = false;
    const unsigned value = QString::fromUtf8(name.substr(1)).toUInt(&ok, 16);
    if (!ok) return {};
    // The lowest byte is red and the third is blue, the reverse of the usual web order.
    // "$00FFFFFE" has the low byte FE, so it gives red 254, green 255, blue 255. The highest byte
    // is ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
  }
  const std::string lower = rtl::LowerCase(name);
  const auto active = QPalette::Active;
  if (lower == "clteal") return QColor(0, 128, 128);
  if (lower == "clmoneygreen") return QColor(192, 220, 192);
  if (lower == "clskyblue") return QColor(166, 202, 240);
  if (lower == "clblack") return QColor(0, 0, 0);
  if (lower == "clwhite") return QColor(255, 255, 255);
  if (lower == "clgray") return QColor(128, 128, 128);
  if (lower == "clsilver") return QColor(192, 192, 192);
  if (lower == "clwindowtext") return PaletteColor(active, QPalette::WindowText);
  if (lower == "clbtnface") return PaletteColor(active, QPalette::Button);
  if (lower == "clbtnhighlight") return PaletteColor(active, QPalette::Light);
  if (lower == "clbtnshadow") return PaletteColor(active, QPalette::Dark);
  // Grey text has no palette role of its own; it is the window text of the disabled group.
  if (lower == "clgraytext") return PaletteColor(QPalette::Disabled, QPalette::WindowText);
  return {};
}

// A depth of exactly 8 still takes the standard list; 9 and above take the richer one.
void LoadColorMap(TStandardColorMap& map, int depth) {
  const rtl::TStringList& keys = depth <= 8 ? StandardColorKeys() : XPColorKeys();
  const auto read = [&keys](const char* key) { return ColorFromName(keys.Values(key)); };
  map.BtnFrameColor = read("BTNFRAMECOLOR");
  map.BtnSelectedColor = read("BTNSELECTEDCOLOR");
  map.BtnSelectedFont = read("BTNSELECTEDFONT");
  map.Color = read("COLOR");
  map.DisabledColor = read("DISABLEDCOLOR");
  map.DisabledFontColor = read("DISABLEDFONTCOLOR");
  map.DisabledFontShadow = read("DISABLEDFONTSHADOW");
  map.FontColor = read("FONTCOLOR");
  map.FrameBottomRightInner = read("FRAMEBOTTOMRIGHTINNER");
  map.FrameBottomRightOuter = read("FRAMEBOTTOMRIGHTOUTER");
  map.FrameTopLeftInner = read("FRAMETOPLEFTINNER");
  map.FrameTopLeftOuter = read("FRAMETOPLEFTOUTER");
  map.HighlightColor = read("HIGHLIGHTCOLOR");
  map.HotColor = read("HOTCOLOR");
  map.HotFontColor = read("HOTFONTCOLOR");
  map.MenuColor = read("MENUCOLOR");
  map.SelectedColor = read("SELECTEDCOLOR");
  map.SelectedFontColor = read("SELECTEDFONTCOLOR");
  map.ShadowColor = read("SHADOWCOLOR");
  map.UnusedColor = read("UNUSEDCOLOR");
  // The bar itself and the selected colours follow the depth alone.
  map.Color = depth > 8 ? QColor(252, 252, 252) : ColorFromName("clBtnFace");
  // Replaces the clMoneyGreen that both lists name: depth 8 gives grey (128, 128, 128), depth 32
  // gives sky blue (166, 202, 240).
  map.BtnSelectedColor = ColorFromName(depth <= 8 ? "clGray" : "clSkyBlue");
  // Must follow the line above, or it would copy the list's colour instead of the one chosen by
  // depth.
  map.SelectedColor = map.BtnSelectedColor;
}

}  // namespace zin
