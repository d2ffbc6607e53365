// The two small pictures of notes, the alert mark and the secured mark, and
// putting them on grid column headers and picture controls.
//
// The rules layer knows no toolkit: a picture is an index into the notes
// image list (kAlertPicture 0, kSecuredPicture 1) with a resource name the
// desktop maps to its own image, and the targets are small interfaces the
// desktop's grid columns and picture controls implement. The note grids and
// the note dialog share one instance (`QVNotesDataModule`). One thread, the
// user interface's.
#pragma once

#include <string>

namespace cem {

// A grid column whose header can show a picture.
class INoteGlyphColumn {
 public:
  virtual ~INoteGlyphColumn() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  // Shows the picture of the notes image list with that index in the header.
  virtual void SetHeaderGlyph(int picture) = 0;
};

// A picture control.
class INotePictureControl {
 public:
  virtual ~INotePictureControl() = default;
  // Draws the picture of the notes image list with that index.
  virtual void DrawPicture(int picture) = 0;
};

class TQVNotesDataModule {
 public:
  static constexpr int kAlertPicture = 0;
  static constexpr int kSecuredPicture = 1;
  static constexpr int kPictureCount = 2;

  // The resource name of a picture ("notes/alert", "notes/secured"); empty
  // for an index outside the list.
  static std::string PictureResource(int picture);

  // Clears the column's caption and shows the alert (secured) mark instead.
  void AssignAlertGlyph(INoteGlyphColumn& column) const;
  void AssignSecureGlyph(INoteGlyphColumn& column) const;
  // Draws the alert (secured) mark into the control.
  void AssignAlertImage(INotePictureControl& image) const;
  void AssignSecuredImage(INotePictureControl& image) const;
};

// The shared instance.
TQVNotesDataModule& QVNotesDataModule();

}  // namespace cem
