/*
 * Edits a rich text that is kept as an RTF file beside a report. ShowLetterDialog runs the whole
 * cycle: LoadLetter fills the editor, the form is shown modally, and SaveLetter writes the
 * document back. The constructor ties the actions to the editor, and UpdateActions carries state
 * the other way, from the caret's format to the check marks. LetterFileName gives loading and
 * saving the same path.
 */
#include "commons/reports/ZinReportLetterFrm.h"

#include <QFile>
#include <QMenu>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextList>

#include "commons/reports/ZinRtfText.h"
#include "commons/ui/ZinDialogs.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui_ZinReportLetterFrm.h"

namespace zin::reports {

TZinReportLetterForm::TZinReportLetterForm(QWidget* parent)
    : TZinSecondaryForm(parent), FUi(std::make_unique<Ui::ZinReportLetterForm>()) {
  FUi->setupUi(this);
  setObjectName("TZinReportLetterForm");
  QTextEdit* editor = FUi->RichEdit1;
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  connect(editor, &QWidget::customContextMenuRequested, this, &TZinReportLetterForm::ShowEditMenu);
  connect(editor, &QTextEdit::currentCharFormatChanged, this, [this] { UpdateActions(); });
  connect(editor, &QTextEdit::cursorPositionChanged, this, [this] { UpdateActions(); });
  // The format holds only the property that the change sets, so merging leaves the rest of the
  // selection's formatting alone: italic words stay italic when bold is switched on. The
  // connections below copy this lambda, as they outlive the constructor.
  const auto merge = [editor](const std::function<void(QTextCharFormat&)>& change) {
    QTextCharFormat format;
    change(format);
    editor->mergeCurrentCharFormat(format);
  };
  // The triggered signal, unlike toggled, is not emitted by setChecked(), so UpdateActions can set
  // the check marks without formatting any text.
  connect(FUi->actBold, &QAction::triggered, this, [merge](bool on) {
    merge([on](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
  });
  connect(FUi->actItalic, &QAction::triggered, this,
          [merge](bool on) { merge([on](QTextCharFormat& f) { f.setFontItalic(on); }); });
  connect(FUi->actUnderline, &QAction::triggered, this,
          [merge](bool on) { merge([on](QTextCharFormat& f) { f.setFontUnderline(on); }); });
  connect(FUi->actStrikeOut, &QAction::triggered, this,
          [merge](bool on) { merge([on](QTextCharFormat& f) { f.setFontStrikeOut(on); }); });
  connect(FUi->actBullets, &QAction::triggered, this, [editor](bool on) {
    QTextCursor cursor = editor->textCursor();
    if (on) {
      cursor.createList(QTextListFormat::ListDisc);
    } else if (QTextList* list = cursor.currentList()) {
      list->remove(cursor.block());
      // Read after remove(), which adds the list's indent to the paragraph's own; setting it to 0
      // brings the text back to the margin. A format read earlier would still tie the paragraph to
      // the list.
      QTextBlockFormat block = cursor.blockFormat();
      block.setIndent(0);
      cursor.setBlockFormat(block);
    }
  });
  // AlignAbsolute keeps left and right literal; without it Qt mirrors them in right-to-left
  // paragraphs.
  connect(FUi->actAlignLeft, &QAction::triggered, this,
          [editor] { editor->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); });
  connect(FUi->actAlignRight, &QAction::triggered, this,
          [editor] { editor->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); });
  connect(FUi->actAlignCenter, &QAction::triggered, this,
          [editor] { editor->setAlignment(Qt::AlignHCenter); });
  connect(FUi->actCut, &QAction::triggered, editor, &QTextEdit::cut);
  connect(FUi->actCopy, &QAction::triggered, editor, &QTextEdit::copy);
  connect(FUi->actPaste, &QAction::triggered, editor, &QTextEdit::paste);
  connect(FUi->actSelectAll, &QAction::triggered, editor, &QTextEdit::selectAll);
  connect(FUi->actUndo, &QAction::triggered, editor, &QTextEdit::undo);
  // Shortcuts work while the editor has the focus, not only from the menu.
  addActions({FUi->actBold, FUi->actItalic, FUi->actUnderline});
  // Gives the actions their first state, since no signal has reported the caret's format yet.
  UpdateActions();
}

TZinReportLetterForm::~TZinReportLetterForm() = default;

std::string TZinReportLetterForm::LetterFileName(const std::string& report_name) {
  // An extension already there is replaced, not added to: "Offer.txt" gives "Offer.rtf".
  return rtl::ChangeFileExt(report_name, ".rtf");
}

void TZinReportLetterForm::LoadLetter(const std::string& report_name) {
  QTextEdit* editor = FUi->RichEdit1;
  editor->clear();
  QFile file(QString::fromStdString(LetterFileName(report_name)));
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
  RtfToDocument(file.readAll(), *editor->document());
  editor->document()->setModified(false);
  // The caret is moved only when there is text to follow; in an empty document it is at the end
  // already.
  if (!editor->document()->isEmpty()) editor->moveCursor(QTextCursor::End);
}

void TZinReportLetterForm::SaveLetter(const std::string& report_name) const {
  const std::string name = LetterFileName(report_name);
  // Written aside and moved into place: a failed write keeps the old letter.
  QSaveFile file(QString::fromStdString(name));
  // The three steps run in order and stop at the first failure. Only commit() replaces the target,
  // so the exception covers opening, writing and moving into place alike.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(DocumentToRtf(*FUi->RichEdit1->document())) < 0 || !file.commit())
    throw rtl::EFCreateError("Cannot create file \"" + name + "\". " +
                             file.errorString().toStdString());
}

std::string TZinReportLetterForm::PlainText() const {
  return FUi->RichEdit1->toPlainText().toStdString();
}

void TZinReportLetterForm::ShowEditMenu(const QPoint& at) {
  // No signal about the undo history is connected, so refreshing here gives Undo its right state
  // as the menu opens.
  UpdateActions();
  // The menu can be a local because exec() returns only when it has closed. It borrows the
  // actions, which outlive it.
  QMenu menu(this);
  menu.addActions({FUi->actBold, FUi->actItalic, FUi->actUnderline, FUi->actStrikeOut});
  menu.addSeparator();
  menu.addAction(FUi->actBullets);
  menu.addActions({FUi->actAlignLeft, FUi->actAlignRight, FUi->actAlignCenter});
  menu.addSeparator();
  menu.addActions({FUi->actCut, FUi->actCopy, FUi->actPaste, FUi->actSelectAll, FUi->actUndo});
  // For a text editor Qt gives this position in viewport coordinates, so the viewport, not the
  // form, has to map it to the screen.
  menu.exec(FUi->RichEdit1->viewport()->mapToGlobal(at));
}

void TZinReportLetterForm::UpdateActions() {
  const QTextEdit* editor = FUi->RichEdit1;
  const QTextCharFormat format = editor->currentCharFormat();
  // Weights heavier than Bold also count as bold.
  FUi->actBold->setChecked(format.fontWeight() >= QFont::Bold);
  FUi->actItalic->setChecked(format.fontItalic());
  FUi->actUnderline->setChecked(format.fontUnderline());
  FUi->actStrikeOut->setChecked(format.fontStrikeOut());
  FUi->actBullets->setChecked(editor->textCursor().currentList() != nullptr);
  const Qt::Alignment alignment = editor->alignment();
  FUi->actAlignCenter->setChecked((alignment & Qt::AlignHCenter) != 0);
  FUi->actAlignRight->setChecked((alignment & Qt::AlignRight) != 0);
  // Left is whatever is neither centred nor right, so a justified paragraph shows as left too and
  // one of the three is checked.
  FUi->actAlignLeft->setChecked((alignment & (Qt::AlignHCenter | Qt::AlignRight)) == 0);
  const bool has_selection = editor->textCursor().hasSelection();
  FUi->actCut->setEnabled(has_selection);
  FUi->actCopy->setEnabled(has_selection);
  FUi->actUndo->setEnabled(editor->document()->isUndoAvailable());
}

void ShowLetterDialog(const std::string& report_name) {
  TZinReportLetterForm form;
  form.LoadLetter(report_name);
  form.ShowModal();
  // ShowModal returns once the dialog has closed, and its result is ignored on purpose of the rule
  // that the letter is kept without OK as well. An exception from saving passes to the caller.
  form.SaveLetter(report_name);
}

}  // namespace zin::reports
