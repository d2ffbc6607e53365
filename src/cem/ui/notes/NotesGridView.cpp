/*
 * Draws and edits a notes table in which painted marks can replace header captions and image
 * numbers, while two owner hooks decide whether an editor opens and what text it writes. Header
 * overrides live in two maps of the header object, keyed by logical section and read at each
 * paint; cell pictures are delegates set per column, with a map beside them for queries. An edit
 * goes through edit, which may refuse it, then through commitData, which cuts the text to length,
 * lets ValidateText change it and hands it to the base class. PostEditor sends an open editor down
 * the same last step.
 */
#include "cem/ui/notes/NotesGridView.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <map>

#include "cem/rules/QVNotesDM.h"
#include "commons/ui/ZinDialogs.h"

namespace cem {

QIcon NotePictureIcon(int picture) {
  if (picture < 0 || picture >= TQVNotesDataModule::kPictureCount) return {};
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  if (picture == TQVNotesDataModule::kAlertPicture) {
    painter.setBrush(QColor(200, 30, 30));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(QPointF(8, 4), QPointF(8, 9));
    painter.drawPoint(QPointF(8, 12));
  } else {
    painter.setPen(QPen(QColor(90, 70, 20), 1.5));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle: the
    // shackle of a padlock whose body is the rectangle below.
    painter.drawArc(QRectF(4, 1, 8, 9), 0, 180 * 16);
    painter.setBrush(QColor(220, 170, 40));
    painter.drawRect(QRectF(2.5, 6.5, 11, 8));
  }
  return QIcon(pixmap);
}

// A horizontal header that draws a picture in place of some captions.
class NotesGridView::GlyphHeader : public QHeaderView {
 public:
  explicit GlyphHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(true);
  }
  // Both maps are keyed by logical section, so an override follows its column when sections are
  // moved. A section in neither map is painted by the base class.
  std::map<int, int> glyphs;
  std::map<int, QString> captions;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override {
    const auto glyph = glyphs.find(logical_index);
    const auto caption = captions.find(logical_index);
    if (glyph == glyphs.end() && caption == captions.end()) {
      QHeaderView::paintSection(painter, rect, logical_index);
      return;
    }
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logical_index;
    option.text = caption != captions.end() ? caption->second : QString();
    // The picture wins when a section has both; the caption is then not drawn, though
    // HeaderCaption still returns it.
    if (glyph != glyphs.end()) {
      option.text.clear();
      option.icon = NotePictureIcon(glyph->second);
      option.iconAlignment = Qt::AlignCenter;
    }
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
  }
};

// The cells of an image-number column: the picture, centred, for 1; the
// number itself is never drawn.
class NotesGridView::PictureCells : public QStyledItemDelegate {
 public:
  PictureCells(int picture, QObject* parent) : QStyledItemDelegate(parent), picture_(picture) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // Text and icon are stripped so that the style draws just the background, selection and focus;
    // the mark is painted on top afterwards.
    cell.text.clear();
    cell.icon = QIcon();
    cell.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    // In the middle of the cell and in its own colours even in a locked
    // cell: the mark is the cell's value.
    if (index.data(Qt::EditRole).toInt() == 1) {
      NotePictureIcon(picture_).paint(painter, option.rect, Qt::AlignCenter);
    }
  }

 private:
  int picture_;
};

// The header is a child of the view and is deleted with it, so FHeader is a plain pointer.
NotesGridView::NotesGridView(QWidget* parent) : QTableView(parent), FHeader(new GlyphHeader(this)) {
  setHorizontalHeader(FHeader);
}

void NotesGridView::SetHeaderGlyph(int section, int picture) {
  FHeader->glyphs[section] = picture;
  FHeader->viewport()->update();
}

void NotesGridView::SetCellPicture(int section, int picture) {
  FCellPictures[section] = picture;
  // A view does not take ownership of a column's delegate, so the delegate gets the view as its
  // parent.
  setItemDelegateForColumn(section, new PictureCells(picture, this));
}

int NotesGridView::CellPicture(int section) const {
  const auto found = FCellPictures.find(section);
  return found == FCellPictures.end() ? -1 : found->second;
}

void NotesGridView::SetHeaderCaption(int section, const QString& caption) {
  FHeader->captions[section] = caption;
  FHeader->viewport()->update();
}

QString NotesGridView::HeaderCaption(int section) const {
  const auto found = FHeader->captions.find(section);
  if (found != FHeader->captions.end()) return found->second;
  return model() != nullptr ? model()->headerData(section, Qt::Horizontal).toString() : QString();
}

int NotesGridView::HeaderGlyph(int section) const {
  const auto found = FHeader->glyphs.find(section);
  return found == FHeader->glyphs.end() ? -1 : found->second;
}

bool NotesGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // The refusal comes before the base call because that call also passes the event to the
  // delegate, which is how a check box toggles.
  if (index.isValid() && CanEdit && !CanEdit(index)) return false;
  return QTableView::edit(index, trigger, event);
}

// The limit and the hook are looked up for the current cell, so the editor has to belong to it.
// With a limit of 5, "abcdefg" is written as "abcde".
void NotesGridView::commitData(QWidget* editor) {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (line == nullptr) {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) line = combo->lineEdit();
  }
  const auto limit = MaxTextLength.find(currentIndex().column());
  if (line != nullptr && limit != MaxTextLength.end() && line->text().size() > limit->second) {
    line->setText(line->text().left(limit->second));
  }
  // A combo's text is cut to length but not validated here; TQVNoteUtils checks the category
  // through that column's own delegate.
  if (qobject_cast<QLineEdit*>(editor) == nullptr) line = nullptr;
  if (line != nullptr && ValidateText) {
    std::string value = line->text().toStdString();
    std::string error_text;
    bool error = false;
    ValidateText(currentIndex(), value, error_text, error);
    // The corrected text enters the editor before the message appears, so a commit caused by the
    // dialog taking the focus would already carry it. An error without a text corrects the value
    // silently.
    line->setText(QString::fromStdString(value));
    if (error && !error_text.empty()) {
      zin::ShowMessageDialog(error_text, zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
    }
  }
  QTableView::commitData(editor);
}

// Finds the editor through the keyboard focus, so an editor without it is not written. The value
// is committed but the editor is not closed.
void NotesGridView::PostEditor() {
  if (state() != EditingState) return;
  QWidget* editor = QApplication::focusWidget();
  if (editor != nullptr && viewport()->isAncestorOf(editor)) commitData(editor);
}

void NotesHeaderGlyph::SetCaption(const std::string& caption) {
  view_->SetHeaderCaption(section_, QString::fromStdString(caption));
}

void NotesHeaderGlyph::SetHeaderGlyph(int picture) { view_->SetHeaderGlyph(section_, picture); }

}  // namespace cem
