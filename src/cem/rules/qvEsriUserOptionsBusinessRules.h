// The current user's choices about the geodatabase map: whether the user
// works with it at all (`UseESRI`, tested before any such map work), whether
// its window floats, and whether it zooms to the current grave. They live in
// section "Esri" of the user options; a missing key reads as false.
//
// One object per process (`EsriUserOptions`), read when first asked for and
// freed by `FreeEsriUserOptions` (the main window frees it at log-in so that
// the next user's choices are read afresh). UI thread only.
#pragma once

namespace cem {

class TEsriUserOptionsBO {
 public:
  static constexpr const char* kSection = "Esri";
  static constexpr const char* kUseEsriKey = "UserUsesEsri";
  static constexpr const char* kFloatingMapKey = "FloatingMap";
  static constexpr const char* kZoomToGraveKey = "ZoomToGrave";

  // Reads the three keys; all false while no user options are installed.
  TEsriUserOptionsBO();
  TEsriUserOptionsBO(const TEsriUserOptionsBO&) = delete;
  TEsriUserOptionsBO& operator=(const TEsriUserOptionsBO&) = delete;

  bool UseESRI() const { return FUseESRI; }
  void SetUseESRI(bool value) { FUseESRI = value; }
  bool EsriMapFloating() const { return FEsriMapFloating; }
  void SetEsriMapFloating(bool value) { FEsriMapFloating = value; }
  bool ZoomToGrave() const { return FZoomToGrave; }
  void SetZoomToGrave(bool value) { FZoomToGrave = value; }

  // Writes the three keys and flushes the user options. Raises rtl::Exception
  // when no user options are installed.
  void Save() const;

 private:
  bool FUseESRI = false;
  bool FEsriMapFloating = false;
  bool FZoomToGrave = false;
};

// The process's options object, made (and read) on first call.
TEsriUserOptionsBO& EsriUserOptions();
// Frees the object; the next EsriUserOptions reads the options again.
void FreeEsriUserOptions();

}  // namespace cem
