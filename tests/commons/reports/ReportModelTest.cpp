/*
 * Checks how the text of a report template becomes a Report model. Each test writes a template as
 * a string, passes it through ReadTemplate and BuildReport, and then looks at the fields of the
 * finished model, at the exact message of the EReportError that a bad tree raises, or at the
 * warnings kept on a report that still builds. Template lines count from 1 and the messages quote
 * them, so adding or removing a line inside a template shifts the numbers expected from it.
 */
#include "commons/reports/ReportModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zin::reports {
namespace {

// Takes both steps in one call, so an EReportError raised by either one reaches the test in the
// same way.
Report ModelFromText(const std::string& text) { return BuildReport(ReadTemplate(text)); }

// The tree leaves out the page header, the summary and the group's header, so the test sees what
// stays empty as well as what is filled in. Components keep the order of the template, which is
// why they are looked up by index: in Detail, Amount is 0 and Notes is 1.
TEST(ReportModelTest, ReadsPageBandsGroupsAndComponents) {
  const Report report = ModelFromText(
      "object Report: TRptReport\n"
      "  PaperName = 'A4'\n"
      "  Orientation = poLandscape\n"
      "  MarginLeft = 10\n"
      "  DataPipelineName = 'DBREPORT'\n"
      "  object Title: TRptTitleBand\n"
      "    Height = 20\n"
      "    object Key: TRptLabel\n"
      "      UserName = 'RTMDMNAME'\n"
      "      Caption = 'QVREPORTDM&GRAVES'\n"
      "      Visible = False\n"
      "    end\n"
      "  end\n"
      "  object Group1: TRptGroup\n"
      "    BreakName = 'Section'\n"
      "    NewPage = True\n"
      "    object GroupFooter1: TRptGroupFooterBand\n"
      "      Height = 6\n"
      "    end\n"
      "  end\n"
      "  object Detail: TRptDetailBand\n"
      "    Height = 5.5\n"
      "    object Amount: TRptDBText\n"
      "      DataField = 'Amount'\n"
      "      Left = 100\n"
      "      Top = 0.5\n"
      "      Width = 30\n"
      "      Height = 4\n"
      "      Alignment = taRightJustify\n"
      "      DisplayFormat = '#,0.00'\n"
      "      Font.Name = 'DejaVu Serif'\n"
      "      Font.Size = 9\n"
      "      Font.Style = [fsBold, fsUnderline]\n"
      "      Font.Color = $FF0000\n"
      "    end\n"
      "    object Notes: TRptMemo\n"
      "      Lines.Strings = (\n"
      "        'first'\n"
      "        'second')\n"
      "    end\n"
      "  end\n"
      "  object Footer: TRptFooterBand\n"
      "    Height = 8\n"
      "    object PageSet: TRptSystemVariable\n"
      "      VarType = vtPageSetDesc\n"
      "    end\n"
      "    object Rule: TRptLine\n"
      "      Position = lpBottom\n"
      "      Weight = 1.5\n"
      "    end\n"
      "  end\n"
      "end\n");
  // A4 is 210 by 297 mm upright; poLandscape swaps the sides, so the width becomes 297 and the
  // height 210.
  EXPECT_DOUBLE_EQ(report.page.width, 297);
  EXPECT_DOUBLE_EQ(report.page.height, 210);
  EXPECT_DOUBLE_EQ(report.page.margin_left, 10);
  // The template sets no MarginRight, so the default of 6.35 mm, a quarter of an inch, stands
  // beside the MarginLeft of 10 that was given.
  EXPECT_DOUBLE_EQ(report.page.margin_right, 6.35);
  EXPECT_EQ(report.pipeline, "DBREPORT");
  // The lines below dereference these three bands, so a missing one has to end the test here.
  ASSERT_TRUE(report.title && report.detail && report.page_footer);
  EXPECT_FALSE(report.page_header || report.summary);
  EXPECT_EQ(report.title->components[0].user_name, "RTMDMNAME");
  // Visible = False only clears a flag: the component stays in the model and its other properties
  // can still be read.
  EXPECT_FALSE(report.title->components[0].visible);
  // groups[0] is read next, so a wrong count must stop the test and not merely be noted.
  ASSERT_EQ(report.groups.size(), 1u);
  EXPECT_EQ(report.groups[0].break_field, "Section");
  EXPECT_TRUE(report.groups[0].new_page);
  // A group's header and footer are independent: this one has a footer alone, and its header stays
  // empty.
  EXPECT_FALSE(report.groups[0].header);
  EXPECT_DOUBLE_EQ(report.groups[0].footer->height, 6);
  const Component& amount = report.detail->components[0];
  EXPECT_EQ(amount.kind, ComponentKind::DBText);
  EXPECT_EQ(amount.field, "Amount");
  EXPECT_EQ(amount.alignment, Alignment::Right);
  EXPECT_DOUBLE_EQ(amount.top, 0.5);
  EXPECT_EQ(amount.font.name, "DejaVu Serif");
  // A style set turns on just the styles between its brackets, so fsItalic, which is not listed,
  // stays off.
  EXPECT_TRUE(amount.font.bold && amount.font.underline && !amount.font.italic);
  // The digits after the $ are hexadecimal and reach the model in the order written, with no bytes
  // swapped.
  EXPECT_EQ(amount.font.color, 0xFF0000u);
  EXPECT_EQ(report.detail->components[1].lines, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(report.page_footer->components[0].variable, SystemVariable::PageSetDesc);
  EXPECT_EQ(report.page_footer->components[1].line_position, LinePosition::Bottom);
}

// Each body breaks one rule of the tree or of a property's value. A bad value is reported at the
// line of the property; something left out, such as a BreakName or DataField, has no line of its
// own and is reported at the line of the object that lacks it.
TEST(ReportModelTest, RefusesTreesThatAreNoReport) {
  struct Case {
    const char* body;  // inside the report object
    const char* message;
  };
  const Case cases[] = {
      {"  object X: TRptLabel\n  end\n",
       "Template line 2: 'X' is of the class TRptLabel, which a report cannot hold"},
      {"  object B: TRptDetailBand\n    object X: TRptPipeline\n    end\n  end\n",
       "Template line 3: 'X' is of the class TRptPipeline, which a band cannot hold"},
      {"  object B: TRptDetailBand\n  end\n  object C: TRptDetailBand\n  end\n",
       "Template line 4: a second band like 'B': 'C'"},
      {"  object G: TRptGroup\n  end\n", "Template line 2: group 'G' names no BreakName"},
      {"  object G: TRptGroup\n    BreakName = 'S'\n    object D: TRptDetailBand\n    end\n  end\n",
       "Template line 4: a group holds only its header and footer bands, not 'D'"},
      {"  object B: TRptDetailBand\n    object T: TRptDBText\n    end\n  end\n",
       "Template line 3: 'T' names no DataField"},
      {"  Orientation = sideways\n",
       "Template line 2: 'Orientation' must be one of poPortrait, poLandscape"},
      {"  PaperName = 'Foolscap'\n",
       "Template line 2: unknown paper 'Foolscap' (Letter, Legal or A4, or PaperWidth and "
       "PaperHeight)"},
      {"  MarginLeft = 200\n  MarginRight = 20\n",
       "Template line 1: the margins leave no room on the page"},
      {"  object B: TRptDetailBand\n    Height = -1\n  end\n",
       "Template line 3: 'Height' must be between 0 and 5000 mm"},
      {"  object B: TRptDetailBand\n    Height = 1e999\n  end\n",
       "Template line 3: 'Height' is out of range"},
      {"  object B: TRptDetailBand\n    Height = '10'\n  end\n",
       "Template line 3: 'Height' must be a number"},
      {"  object B: TRptDetailBand\n    Visible = 1\n  end\n",
       "Template line 3: 'Visible' must be one of True, False"},
      {"  DataPipelineName = DBREPORT\n", "Template line 2: 'DataPipelineName' must be a string"},
      {"  object B: TRptDetailBand\n    object L: TRptLabel\n      Font.Style = [fsWide]\n    end\n"
       "  end\n",
       "Template line 4: 'Font.Style' must be one of fsBold, fsItalic, fsUnderline"},
      {"  object B: TRptDetailBand\n    object L: TRptLabel\n      Font.Size = 0\n    end\n  end\n",
       "Template line 4: 'Font.Size' must be between 1 and 500"},
      {"  object B: TRptDetailBand\n    object L: TRptLabel\n      Font.Color = $1000000\n"
       "    end\n  end\n",
       "Template line 4: 'Font.Color' must be a colour $000000 to $FFFFFF"},
      {"  object B: TRptDetailBand\n    object L: TRptMemo\n      Lines.Strings = (1)\n    end\n"
       "  end\n",
       "Template line 4: 'Lines.Strings' must hold strings"},
      {"  object B: TRptDetailBand\n    object V: TRptVariable\n      OnCalc.Strings = 'x'\n"
       "    end\n  end\n",
       "Template line 4: 'OnCalc.Strings' must be a list"},
      {"  object B: TRptDetailBand\n    object V: TRptVariable\n      Expression = 1\n"
       "    end\n  end\n",
       "Template line 4: 'Expression' must be a string"},
      {"  object B: TRptDetailBand\n    object V: TRptVariable\n      Save = Yes\n    end\n"
       "  end\n",
       "Template line 4: 'Save' must be one of True, False"},
      {"  object B: TRptDetailBand\n    object S: TRptSubReport\n      object D: TRptDetailBand\n"
       "      end\n    end\n  end\n",
       "Template line 3: sub-report 'S' names no DataPipelineName"},
      {"  object B: TRptDetailBand\n    object S: TRptSubReport\n      DataPipelineName = 'P'\n"
       "      MasterFields = 'A, B'\n      DetailFields = 'A'\n    end\n  end\n",
       "Template line 3: sub-report 'S' must name as many DetailFields as MasterFields"},
      {"  object B: TRptDetailBand\n    object S: TRptSubReport\n      DataPipelineName = 'P'\n"
       "    end\n  end\n",
       "Template line 3: sub-report 'S' has no detail band"},
      {"  object B: TRptDetailBand\n    object S: TRptSubReport\n      DataPipelineName = 'P'\n"
       "      object H: TRptHeaderBand\n      end\n    end\n  end\n",
       "Template line 5: a sub-report holds only title, detail and summary bands, not 'H'"},
      {"  object B: TRptFooterBand\n    object S: TRptSubReport\n      DataPipelineName = 'P'\n"
       "    end\n  end\n",
       "Template line 3: sub-report 'S' cannot sit in the page header or footer"},
  };
  // A failed case does not end the loop, so one run shows every case that is wrong.
  for (const Case& c : cases) {
    // The cases share the lines below, so the body is what tells in a failure which of them it
    // was.
    SCOPED_TRACE(c.body);
    try {
      ModelFromText(std::string("object R: TRptReport\n") + c.body + "end\n");
      // Reached only when the template was accepted. Without it, a rule that had stopped being
      // enforced would pass unnoticed, because the check of the message sits in the catch block.
      ADD_FAILURE() << "no error";
    } catch (const EReportError& e) {
      // The whole message is compared, so a change to its wording or to the line it names must be
      // made in the table as well.
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // The root object must be a report: a well-formed tree of another class is refused too. Only the
  // type of the error is checked here.
  EXPECT_THROW(ModelFromText("object R: TForm\nend\n"), EReportError);
}

// A misspelt property changes nothing it was meant to; the report still
// builds, and its warnings name each such property and its line.
TEST(ReportModelTest, UnknownPropertiesAreNamedWithTheirLine) {
  // Wrong names sit at each level, from the report down to a sub-report, among properties that are
  // spelt right. Sub still builds although MasterField is ignored: it then has neither
  // MasterFields nor DetailFields, so their counts agree.
  const Report report = ModelFromText(
      "object Report: TRptReport\n"
      "  ArchiveFileName = 'Grave Cards&QVCem'\n"
      "  MarginTopp = 10\n"
      "  object G: TRptGroup\n"
      "    BreakName = 'Section'\n"
      "    NewPge = True\n"
      "  end\n"
      "  object Detail: TRptDetailBand\n"
      "    Hieght = 10\n"
      "    object Name: TRptLabel\n"
      "      Capton = 'x'\n"
      "      Font.Sise = 12\n"
      "      Caption = 'Name'\n"
      "    end\n"
      "    object Sub: TRptSubReport\n"
      "      DataPipelineName = 'Owners'\n"
      "      DataPipeline = ppOwners\n"
      "      MasterField = 'Plot'\n"
      "      object OwnerRow: TRptDetailBand\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "end\n");
  // The warnings come in the order of the template's lines. ArchiveFileName and DataPipeline raise
  // none, so the expected list also fixes that those two names are accepted.
  EXPECT_EQ(report.warnings,
            (std::vector<std::string>{
                "Template line 3: 'MarginTopp' of 'Report' is not a property of a TRptReport; it "
                "is ignored",
                "Template line 6: 'NewPge' of 'G' is not a property of a TRptGroup; it is ignored",
                "Template line 9: 'Hieght' of 'Detail' is not a property of a TRptDetailBand; it "
                "is ignored",
                "Template line 11: 'Capton' of 'Name' is not a property of a TRptLabel; it is "
                "ignored",
                "Template line 12: 'Font.Sise' of 'Name' is not a property of a TRptLabel; it is "
                "ignored",
                "Template line 18: 'MasterField' of 'Sub' is not a property of a TRptSubReport; "
                "it is ignored"}));
  // The document title is the part of ArchiveFileName in front of the ampersand: 'Grave
  // Cards&QVCem' gives 'Grave Cards'.
  EXPECT_EQ(report.document_title, "Grave Cards");
  // The misspelt Capton two lines earlier neither sets the caption nor gets in the way of the
  // right one.
  EXPECT_EQ(report.detail->components[0].caption, "Name");
  // NewPge was meant to set this; being ignored, it leaves the default of False.
  EXPECT_FALSE(report.groups[0].new_page);
  // An empty report builds without a warning, so the report itself needs no detail band, unlike a
  // sub-report.
  EXPECT_TRUE(ModelFromText("object Report: TRptReport\nend\n").warnings.empty());
}

}  // namespace
}  // namespace zin::reports
