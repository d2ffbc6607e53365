/*
 * Maps the two note pictures to resource names and hands their indexes to columns and picture
 * controls, which do the drawing. The module holds no state, so sharing one instance carries
 * nothing from one caller to another.
 */
#include "cem/rules/QVNotesDM.h"

namespace cem {

std::string TQVNotesDataModule::PictureResource(int picture) {
  switch (picture) {
    case kAlertPicture: return "notes/alert";
    case kSecuredPicture: return "notes/secured";
    default: return {};
  }
}

void TQVNotesDataModule::AssignAlertGlyph(INoteGlyphColumn& column) const {
  // The caption is cleared so that the header shows the mark alone.
  column.SetCaption("");
  column.SetHeaderGlyph(kAlertPicture);
}

void TQVNotesDataModule::AssignSecureGlyph(INoteGlyphColumn& column) const {
  column.SetCaption("");
  column.SetHeaderGlyph(kSecuredPicture);
}

void TQVNotesDataModule::AssignAlertImage(INotePictureControl& image) const {
  image.DrawPicture(kAlertPicture);
}

void TQVNotesDataModule::AssignSecuredImage(INotePictureControl& image) const {
  image.DrawPicture(kSecuredPicture);
}

TQVNotesDataModule& QVNotesDataModule() {
  static TQVNotesDataModule instance;
  return instance;
}

}  // namespace cem
