// The dialogs report scripts open: the starting label and the letter editor,
// reached from the script functions through the form dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "commons/reports/DataPipeline.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/ScriptEngine.h"
#include "commons/reports/TemplateReader.h"
#include "commons/reports/ZinReportLetterFrm.h"
#include "commons/reports/ZinReportScriptDialogs.h"
#include "commons/reports/ZinRtfText.h"
#include "commons/reports/ZinStartingLabelFrm.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformSandbox.h"
#include "rtl/Exceptions.h"

namespace zin::reports {
namespace {

QLineEdit& LabelEdit(QWidget& form, const char* name) {
  return zin::uitest::Child<QLineEdit>(form, name);
}

TEST(ReportScriptFormsTest, StartingLabelNumbersStayWithinTheSheet) {
  zin::ScopedRecordingDialogs dialogs;
  TZinStartingLabelForm form;
  // These two limits are what the cases below run against: rows 1 to 10 and columns 1 to 3.
  form.TotalRowNbr = 10;
  form.TotalColumnNbr = 3;
  EXPECT_EQ(form.windowTitle(), "Starting Label");
  struct Case {
    const char* edit;
    const char* text;
    // A pointer to the check lets one loop test both edits. `left` is the text the edit must hold
    // afterwards, since a refused number is also replaced by the nearest allowed one.
    void (TZinStartingLabelForm::*check)();
    const char* message;  // empty: accepted
    const char* left;
  };
  // Both ends of the row range are tried: 0 becomes 1, 11 becomes 10, and 10 itself passes without
  // a message.
  const Case cases[] = {
      {"edtRowNbr", "0", &TZinStartingLabelForm::CheckRow, "Row Number may not be less than one",
       "1"},
      {"edtRowNbr", "11", &TZinStartingLabelForm::CheckRow, "Row Number may not be greater than 10",
       "10"},
      {"edtRowNbr", "10", &TZinStartingLabelForm::CheckRow, "", "10"},
      {"edtColumnNbr", "-2", &TZinStartingLabelForm::CheckColumn,
       "Column Number may not be less than one", "1"},
      {"edtColumnNbr", "4", &TZinStartingLabelForm::CheckColumn,
       "Column Number may not be greater than 3", "3"},
  };
  for (const Case& c : cases) {
    LabelEdit(form, c.edit).setText(c.text);
    // Starts empty for each case, so an accepted number compares equal to its empty message.
    std::string message;
    try {
      (form.*c.check)();
    } catch (const rtl::Exception& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message) << c.text;
    EXPECT_EQ(LabelEdit(form, c.edit).text().toStdString(), c.left) << c.text;
  }
  // Text that is no number fails in the conversion, before a limit is looked at.
  LabelEdit(form, "edtRowNbr").setText("two");
  EXPECT_THROW(form.CheckRow(), rtl::EConvertError);

  // Closing runs both checks; a bad number keeps the dialog open.
  form.show();
  // The row edit still holds "two" from the check above. Here the error doesn't reach the caller
  // but becomes a dialog, and the form stays open.
  form.done(QDialog::Accepted);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(dialogs->Count(), 1) << "the conversion error is shown";
  LabelEdit(form, "edtRowNbr").setText("12");
  form.done(QDialog::Accepted);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(dialogs->LastText(), "Row Number may not be greater than 10");
  // The refused 12 was replaced by 10, so the same call now succeeds; the column passes too, as
  // the last case left it at 3.
  form.done(QDialog::Accepted);  // put right to 10
  EXPECT_FALSE(form.isVisible());
}

TEST(ReportScriptFormsTest, AScriptAsksForTheStartingLabelThroughTheDialog) {
  zin::ScopedRecordingDialogs dialogs;
  const Report report = BuildReport(ReadTemplate(
      "object Report: TRptReport\n  object Detail: TRptDetailBand\n    Height = 20\n  end\nend\n"));
  PipelineSet pipelines;
  ScriptEngine engine(report, pipelines, &FormScriptDialogs());
  ScriptReportState& state = engine.ReportState();
  state.detail_height = 25.94;  // ten labels a column on letter paper
  state.columns = 3;
  // Evaluate blocks while the dialog is open, so the answer has to be queued beforehand; the timer
  // fires within the dialog's own event loop. A failed ASSERT leaves only this lambda, not the
  // test.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TZinStartingLabelForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    LabelEdit(*form, "edtRowNbr").setText("3");
    LabelEdit(*form, "edtColumnNbr").setText("2");
    zin::uitest::Child<QPushButton>(*form, "btnOK").click();
  });
  // Labels are counted down the columns: one full column of 10 plus row 3 in column 2 gives 13.
  EXPECT_EQ(engine.Evaluate("GetStartingLabel(Report)"), "13");
  // The script function also stores the number in the report state, besides returning it.
  EXPECT_EQ(state.bands_per_record, 13);
  EXPECT_EQ(dialogs->Count(), 0);
}

TEST(ReportScriptFormsTest, LettersKeepTheirTextAndFormattingAsRtf) {
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  // Braces and the backslash are RTF's own syntax and must be escaped. Each insertText names its
  // format, as the cursor would otherwise carry the previous one on.
  cursor.insertText("Dear {owner} \\ ", QTextCharFormat());
  cursor.insertText("Müller", bold);
  cursor.insertBlock();
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  cursor.setBlockFormat(centred);
  QTextCharFormat underlined;
  underlined.setFontUnderline(true);
  cursor.insertText("Plot 7\tNorth", underlined);
  // A fresh block format ends the centring, which a plain insertBlock would pass on to the list.
  cursor.insertBlock(QTextBlockFormat());
  cursor.createList(QTextListFormat::ListDisc);
  cursor.insertText("first", QTextCharFormat());
  cursor.insertBlock();
  cursor.insertText("second", QTextCharFormat());
  cursor.insertBlock();
  // The new block continued the list, so it has to be taken out to become ordinary text.
  cursor.currentList()->remove(cursor.block());
  cursor.insertText("€ end", QTextCharFormat());

  const QByteArray rtf = DocumentToRtf(document);
  EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
  EXPECT_TRUE(rtf.contains("Dear \\{owner\\} \\\\ ")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("M\\u252?ller"));
  EXPECT_TRUE(rtf.contains("\\u8364?"));

  QTextDocument back;
  RtfToDocument(rtf, back);
  EXPECT_EQ(back.toPlainText().toStdString(), document.toPlainText().toStdString());
  // The change to bold splits the first block into two fragments, so the name is the second one.
  const QTextBlock first = back.begin();
  EXPECT_EQ(first.begin().fragment().text(), "Dear {owner} \\ ");
  QTextBlock::iterator name = first.begin();
  ++name;
  EXPECT_EQ(name.fragment().text(), "Müller");
  EXPECT_EQ(name.fragment().charFormat().fontWeight(), QFont::Bold);
  const QTextBlock second = first.next();
  EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  EXPECT_TRUE(second.begin().fragment().charFormat().fontUnderline());
  const QTextBlock third = second.next();
  ASSERT_NE(third.textList(), nullptr);
  EXPECT_EQ(third.textList(), third.next().textList()) << "one list of two bullets";
  // The block after the bullets must not have been drawn into the list on reading.
  EXPECT_EQ(third.next().next().textList(), nullptr);

  QTextDocument foreign;
  // RTF as another program may write it: font and colour tables and the \* group give no text, and
  // \'e9 is é as a hex byte. After \b0 the first blank ends the control word and just the second
  // is text, hence a single blank in "Bold plain".
  RtfToDocument(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red0\\green0\\blue0;}"
      "\\pard\\qr Caf\\'e9{\\*\\generator x;}\\par\\b Bold\\b0  plain}",
      foreign);
  EXPECT_EQ(foreign.toPlainText(), "Café\nBold plain");
}

TEST(ReportScriptFormsTest, TheLetterIsSavedBesideTheReportAlsoWithoutOk) {
  zin::testing::PlatformSandbox sandbox;
  const std::string report = sandbox.Root() / "owners.rtm";
  {
    TZinReportLetterForm form;
    form.LoadLetter(report);  // no letter yet: empty
    EXPECT_EQ(form.PlainText(), "");
  }
  // Stands in for the modal loop: it types into the form and answers at once. The text must reach
  // the file although the answer is cancel.
  zin::SetModalFormRunner([](TZinSecondaryForm& form) {
    zin::uitest::Child<QTextEdit>(form, "RichEdit1").setPlainText("We write to you about plot 7.");
    return zin::mrCancel;  // closed without OK
  });
  ShowLetterDialog(report);
  // The runner is global, so it is taken out again before other forms are shown.
  zin::SetModalFormRunner(nullptr);
  EXPECT_EQ(TZinReportLetterForm::LetterFileName(report), sandbox.Root() / "owners.rtf");
  // A new form shows that the text came from the file and not from the editor that wrote it.
  TZinReportLetterForm again;
  again.LoadLetter(report);
  EXPECT_EQ(again.PlainText(), "We write to you about plot 7.");
  EXPECT_EQ(zin::uitest::Child<QTextEdit>(again, "RichEdit1").textCursor().position(),
            static_cast<int>(again.PlainText().size()))
      << "the caret after the text";

  // GetReportLetter opens the editor and answers the letter's file.
  zin::SetModalFormRunner([](TZinSecondaryForm&) { return zin::mrOk; });
  const Report empty = BuildReport(ReadTemplate("object Report: TRptReport\nend\n"));
  PipelineSet pipelines;
  ScriptEngine engine(empty, pipelines, &FormScriptDialogs());
  // The path is put into a quoted script literal and so must hold no apostrophe. The answer is the
  // letter's path, with .rtf in place of .rtm.
  EXPECT_EQ(engine.Evaluate("GetReportLetter('" + report + "')"), sandbox.Root() / "owners.rtf");
  zin::SetModalFormRunner(nullptr);

  // Saving doesn't create a missing folder; the error reaches the caller.
  EXPECT_THROW(again.SaveLetter(sandbox.Root() / "missing-folder/x.rtm"), rtl::EFCreateError);
}

}  // namespace
}  // namespace zin::reports
