/*
 * A text editor that keeps a strip free beside its viewport and lays a child widget over it for
 * the line numbers. The editor's own signals drive the strip: a changed block count sets its width
 * anew, and each repaint or scroll of the text is passed on to it. The child only forwards its
 * paint event, and the editor draws the numbers from its block layout. The error line is held as a
 * 1-based number that both the strip and the text highlight use, with 0 for none.
 */
#include "commons/reports/ZinTemplateTextEdit.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

namespace zin::reports {

namespace {

constexpr int kMarginPadding = 6;
const QColor kErrorLineColor(255, 210, 210);

// The painting is left to the editor because the block geometry it needs is protected in
// QPlainTextEdit.
class LineNumberArea : public QWidget {
 public:
  explicit LineNumberArea(TZinTemplateTextEdit* editor) : QWidget(editor), editor_(editor) {
    setObjectName("LineNumbers");
  }
  QSize sizeHint() const override { return {editor_->LineNumberAreaWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_->PaintLineNumbers(event); }

 private:
  TZinTemplateTextEdit* editor_;
};

}  // namespace

TZinTemplateTextEdit::TZinTemplateTextEdit(QWidget* parent)
    : QPlainTextEdit(parent), FLineNumbers(new LineNumberArea(this)) {
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Without wrapping a block takes one row, so each number stands beside exactly one row of text.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateMarginWidth(); });
  connect(this, &QPlainTextEdit::updateRequest, this,
          [this](const QRect& rect, int dy) { UpdateMargin(rect, dy); });
  UpdateMarginWidth();
}

int TZinTemplateTextEdit::LineNumberAreaWidth() const {
  int digits = 1;
  // Counts decimal digits by division: 250 lines go 250, 25, 2 and give 3 digits.
  for (int lines = std::max(1, blockCount()); lines >= 10; lines /= 10) ++digits;
  return 2 * kMarginPadding + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void TZinTemplateTextEdit::UpdateMarginWidth() {
  setViewportMargins(LineNumberAreaWidth(), 0, 0, 0);
}

// A scroll moves the painted numbers by the same dy as the text; otherwise only the strip beside
// the repainted rectangle is redrawn.
void TZinTemplateTextEdit::UpdateMargin(const QRect& rect, int dy) {
  if (dy != 0)
    FLineNumbers->scroll(0, dy);
  else
    FLineNumbers->update(0, rect.y(), FLineNumbers->width(), rect.height());
  if (rect.contains(viewport()->rect())) UpdateMarginWidth();
}

void TZinTemplateTextEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  FLineNumbers->setGeometry(QRect(area.left(), area.top(), LineNumberAreaWidth(), area.height()));
}

void TZinTemplateTextEdit::PaintLineNumbers(QPaintEvent* event) {
  QPainter painter(FLineNumbers);
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  QTextBlock block = firstVisibleBlock();
  // Block numbers count from 0, shown lines from 1.
  int number = block.blockNumber() + 1;
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  int bottom = top + qRound(blockBoundingRect(block).height());
  const int width = FLineNumbers->width() - kMarginPadding;
  while (block.isValid() && top <= event->rect().bottom()) {
    // Blocks above the dirty rectangle are not drawn, but they still advance top and number, so
    // later numbers stay right.
    if (block.isVisible() && bottom >= event->rect().top()) {
      const bool error = number == FErrorLine;
      if (error) painter.fillRect(0, top, FLineNumbers->width(), bottom - top, Qt::red);
      painter.setPen(error ? QColor(Qt::white) : palette().color(QPalette::PlaceholderText));
      painter.drawText(0, top, width, fontMetrics().height(), Qt::AlignRight,
                       QString::number(number));
    }
    block = block.next();
    top = bottom;
    bottom = top + qRound(blockBoundingRect(block).height());
    ++number;
  }
}

void TZinTemplateTextEdit::SetErrorLine(int line) {
  // In a text of 10 lines, 11 or -1 is stored as 0 and so clears the mark.
  FErrorLine = line > 0 && line <= blockCount() ? line : 0;
  ShowErrorLine();
  FLineNumbers->update();
}

void TZinTemplateTextEdit::ShowErrorLine() {
  QList<QTextEdit::ExtraSelection> marks;
  if (FErrorLine > 0) {
    QTextEdit::ExtraSelection mark;
    mark.format.setBackground(kErrorLineColor);
    // With this property a cursor without a selection colours the full width of its line, even an
    // empty one.
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    mark.cursor = QTextCursor(document()->findBlockByNumber(FErrorLine - 1));
    marks.append(mark);
  }
  // Replaces the whole set, so an empty list removes the old mark.
  setExtraSelections(marks);
}

void TZinTemplateTextEdit::GoToLine(int line) {
  // Numbers below 1 go to the first line; one past the end finds no block and leaves the cursor
  // alone.
  const QTextBlock block = document()->findBlockByNumber(std::max(line, 1) - 1);
  if (!block.isValid()) return;
  setTextCursor(QTextCursor(block));
  centerCursor();
}

}  // namespace zin::reports
