// The text box of the template editor: a plain-text edit in a fixed-pitch
// font with the line numbers in a margin on its left, and one line that can
// be marked as the place of an error (its number in the margin and the line
// itself shown on a red ground). The widget owns its margin. UI thread only.
#pragma once

#include <QPlainTextEdit>

namespace zin::reports {

class TZinTemplateTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TZinTemplateTextEdit(QWidget* parent = nullptr);

  // Marks the 1-based line; 0 (or a line past the end) marks none.
  void SetErrorLine(int line);
  int ErrorLine() const { return FErrorLine; }
  // Puts the cursor at the start of the 1-based line and scrolls to it.
  void GoToLine(int line);

  // The margin's width for the current number of lines.
  int LineNumberAreaWidth() const;
  // Paints the margin; called by the margin widget.
  void PaintLineNumbers(QPaintEvent* event);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateMarginWidth();
  void UpdateMargin(const QRect& rect, int dy);
  void ShowErrorLine();

  QWidget* FLineNumbers;
  int FErrorLine = 0;
};

}  // namespace zin::reports
