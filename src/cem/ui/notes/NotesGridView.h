// The table view of a notes grid: it asks its owner whether a cell may be
// edited (system notes and the columns of view mode are locked) and lets
// the owner check and correct a typed text before it is written.
//
// The hooks are set by the notes controller (QVNoteUtils.h); without them
// the view behaves as a plain QTableView. Its header can show the notes'
// alert and secured marks in place of a caption, and a column that holds an
// image number (1 for a flag that is set, 2 for one that is not) can show
// the mark in place of the number; `NotePictureIcon` paints them (the
// desktop's images of the notes image list). UI thread only.
#pragma once

#include <QIcon>
#include <QTableView>
#include <functional>
#include <map>
#include <string>

#include "cem/rules/QVNotesDM.h"

namespace cem {

// The picture of the notes image list with that index (see QVNotesDM.h);
// a null icon outside the list.
QIcon NotePictureIcon(int picture);

class NotesGridView : public QTableView {
  Q_OBJECT

 public:
  explicit NotesGridView(QWidget* parent = nullptr);

  // The header of `section` shows the picture instead of its caption.
  void SetHeaderGlyph(int section, int picture);
  // The picture a header shows, -1 for none.
  int HeaderGlyph(int section) const;
  // The cells of `section` hold an image number: the picture where it is 1,
  // nothing where it is anything else.
  void SetCellPicture(int section, int picture);
  // The picture the cells of a section show, -1 for none (their text).
  int CellPicture(int section) const;
  // Shows `caption` in place of the model's header text of `section`.
  void SetHeaderCaption(int section, const QString& caption);
  // The caption shown for `section` (the override, else the model's).
  QString HeaderCaption(int section) const;

  // False refuses the editor (check boxes included) for the cell.
  std::function<bool(const QModelIndex& index)> CanEdit;
  // Runs before a line editor's text is written: may change `value`; with
  // `error` set, `error_text` is shown and `value` is written instead.
  std::function<void(const QModelIndex& index, std::string& value, std::string& error_text,
                     bool& error)>
      ValidateText;

  // The longest text a column's editor writes, by column.
  std::map<int, int> MaxTextLength;

  // Writes the open editor's value, as leaving the cell would.
  void PostEditor();

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;

 private:
  class GlyphHeader;
  class PictureCells;
  GlyphHeader* FHeader;
  std::map<int, int> FCellPictures;
};

// A column header of a notes grid as the notes pictures see it.
class NotesHeaderGlyph : public INoteGlyphColumn {
 public:
  NotesHeaderGlyph(NotesGridView* view, int section) : view_(view), section_(section) {}
  void SetCaption(const std::string& caption) override;
  void SetHeaderGlyph(int picture) override;

 private:
  NotesGridView* view_;
  int section_;
};

}  // namespace cem
