// The notes pictures reach grid columns and picture controls as indexes.
#include "cem/rules/QVNotesDM.h"

#include <gtest/gtest.h>

#include <string>

namespace cem {
namespace {

// Plays both the grid column and the picture control, and keeps the last value handed to it.
class RecordingColumn : public INoteGlyphColumn, public INotePictureControl {
 public:
  void SetCaption(const std::string& value) override { caption = value; }
  void SetHeaderGlyph(int picture) override { glyph = picture; }
  void DrawPicture(int value) override { picture = value; }
  std::string caption = "Alert";
  // Starts at -1, which is no picture index, so a call that passes 0 can be told from no call at
  // all.
  int glyph = -1;
  int picture = -1;
};

// The caption must be emptied as the picture is set, which is why the column starts out with a
// text. Index 0 is the alert picture and 1 the secured one; an index past these has no resource
// and gives an empty name.
TEST(QVNotesDMTest, GlyphsReplaceTheCaption) {
  RecordingColumn column;
  QVNotesDataModule().AssignAlertGlyph(column);
  EXPECT_EQ(column.caption, "");
  EXPECT_EQ(column.glyph, TQVNotesDataModule::kAlertPicture);
  QVNotesDataModule().AssignSecureGlyph(column);
  EXPECT_EQ(column.glyph, TQVNotesDataModule::kSecuredPicture);
  QVNotesDataModule().AssignSecuredImage(column);
  EXPECT_EQ(column.picture, 1);
  QVNotesDataModule().AssignAlertImage(column);
  EXPECT_EQ(column.picture, 0);
  EXPECT_EQ(TQVNotesDataModule::PictureResource(1), "notes/secured");
  EXPECT_EQ(TQVNotesDataModule::PictureResource(2), "");
}

}  // namespace
}  // namespace cem
