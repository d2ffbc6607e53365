/*
 * Feeds small report templates to ReadTemplate and checks the tree of objects, properties and
 * children that comes back, or the exact text of the ETemplateError that is thrown. The templates
 * are inline strings, and several checks expect line numbers counted from 1 inside them, so adding
 * or removing a line break in a template moves those numbers. One test goes through
 * ReadTemplateFile instead, to see how a file that can't be opened is reported.
 */
#include "commons/reports/TemplateReader.h"

#include <gtest/gtest.h>

#include <string>

namespace zin::reports {
namespace {

TEST(TemplateReaderTest, ReadsNestedObjectsAndEveryValueKind) {
  const TemplateObject root = ReadTemplate(
      "object Report: TRptReport\n"
      "  Caption = 'It''s ' + #65#$42\n"
      "    + 'C'\n"
      "  Left = -12.5\n"
      "  Color = $00FF\n"
      "  Orientation = poLandscape\n"
      "  Font.Style = [fsBold, fsItalic]\n"
      "  Empty = []\n"
      "  Lines.Strings = (\n"
      "    'one'\n"
      "    'two' 3)\n"
      "  Picture.Data = {\n"
      "    4869\n"
      "    21}\n"
      "  object Band: TRptDetailBand\n"
      "    object Text1: TRptLabel\n"
      "      Caption = 'x'\n"
      "    end\n"
      "  end\n"
      "  object Band2: TRptSummaryBand\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(root.name, "Report");
  EXPECT_EQ(root.class_name, "TRptReport");
  // Later checks index into the list, so a wrong count must stop the test here.
  ASSERT_EQ(root.properties.size(), 8u);
  // The doubled quote gives one quote, #65 is decimal for 'A', #$42 is hexadecimal for 'B', and
  // the '+' carries the string on to the next line, where 'C' is added.
  EXPECT_EQ(root.properties[0].value.text, "It's ABC");
  EXPECT_EQ(root.properties[0].value.kind, TemplateValue::Kind::String);
  // Looked up as "left" though the template says Left: names match whatever their case. The number
  // keeps its text as written.
  EXPECT_EQ(root.Find("left")->value.text, "-12.5");
  EXPECT_EQ(root.Find("Left")->value.kind, TemplateValue::Kind::Number);
  EXPECT_EQ(root.Find("Color")->value.text, "$00FF");
  EXPECT_EQ(root.Find("Orientation")->value.kind, TemplateValue::Kind::Identifier);
  EXPECT_EQ(root.Find("Font.Style")->value.set_items,
            (std::vector<std::string>{"fsBold", "fsItalic"}));
  EXPECT_TRUE(root.Find("Empty")->value.set_items.empty());
  const TemplateValue& lines = root.Find("Lines.Strings")->value;
  ASSERT_EQ(lines.items.size(), 3u);
  EXPECT_EQ(lines.items[1].text, "two");
  EXPECT_EQ(lines.items[2].text, "3");
  // The hex digits run on across the line break: 48 69 21 are the bytes of "Hi!".
  EXPECT_EQ(root.Find("Picture.Data")->value.text, "Hi!");
  // A property's line is the one its name stands on, not the one where its data ends.
  EXPECT_EQ(root.Find("Picture.Data")->line, 12);
  EXPECT_EQ(root.Find("Missing"), nullptr);
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].line, 15);
  ASSERT_EQ(root.children[0].children.size(), 1u);
  EXPECT_EQ(root.children[0].children[0].Find("Caption")->value.text, "x");
  EXPECT_EQ(root.children[1].class_name, "TRptSummaryBand");
}

TEST(TemplateReaderTest, DecodesCharacterCodesAsUtf8AndAcceptsWindowsLineEnds) {
  const TemplateObject root =
      ReadTemplate("object R: TRptReport\r\n  Caption = 'Jos'#233#13#10'x'\r\nend\r\n");
  // Code 233 is é, which takes the two bytes C3 A9 in UTF-8. Codes 13 and 10 stay in the value as
  // a line end, unlike the real line ends around the property.
  EXPECT_EQ(root.Find("Caption")->value.text, "Jos\xC3\xA9\r\nx");
}

TEST(TemplateReaderTest, RefusesMalformedTextNamingTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // No object is closed, yet the error must be about depth: the 66th opening is refused before the
  // missing 'end' is noticed.
  const std::string deep_objects = [] {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "object A: B\n";
    return text;
  }();
  const std::string deep_lists = "object A: B\n  X = " + std::string(5000, '(') + "\nend\n";
  const Case cases[] = {
      {"", "Template line 1: 'object' was expected"},
      {"thing A: B\nend\n", "Template line 1: 'object' was expected"},
      {"object A B\nend\n", "Template line 1: ':' and a class name were expected after 'A'"},
      {"object A: B\n  X = 'open\nend\n", "Template line 2: unterminated string"},
      {"object A: B\n  X = 'a' +\nend\n", "Template line 3: a string was expected after '+'"},
      {"object A: B\n  X = #\nend\n", "Template line 2: a character code was expected after '#'"},
      {"object A: B\n  X = #99999999\nend\n", "Template line 2: character code out of range"},
      {"object A: B\n  X = #55296\nend\n", "Template line 2: character code out of range"},
      {"object A: B\n  X = 12abc\nend\n", "Template line 2: malformed number"},
      {"object A: B\n  X = 1e\nend\n", "Template line 2: malformed number"},
      {"object A: B\n  X = [a, \nend\n", "Template line 4: ',' or ']' was expected in a set"},
      {"object A: B\n  X = [a b]\nend\n", "Template line 2: ',' or ']' was expected in a set"},
      {"object A: B\n  X = (\n'a'\n", "Template line 4: ')' was expected to close the list"},
      {"object A: B\n  X = { 4 }\nend\n",
       "Template line 2: binary data has an odd number of hex digits"},
      {"object A: B\n  X = { 4G }\nend\n", "Template line 2: binary data holds a non-hex digit"},
      {"object A: B\n  X = {\n", "Template line 3: '}' was expected to close the binary data"},
      {"object A: B\n  X =\nend\n", "Template line 2: a value was expected for 'X'"},
      {"object A: B\n  X 1\nend\n", "Template line 2: '=' was expected after 'X'"},
      {"object A: B\n  X = 1 2\nend\n", "Template line 2: unexpected text after the value"},
      {"object A: B\n  X = @\nend\n", "Template line 2: unexpected character '@' in a value"},
      {"object A: B\n  X = 1\n", "Template line 3: 'end' of object 'A' is missing"},
      {"object A: B\nend\nend\n", "Template line 3: text after the last 'end'"},
      {"object A: B\nend\nobject C: D\nend\n", "Template line 3: text after the last 'end'"},
      {deep_objects.c_str(), "Template line 66: objects nested too deep"},
      {deep_lists.c_str(), "Template line 2: values nested too deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadTemplate(c.text);
      ADD_FAILURE() << "no error";
    } catch (const ETemplateError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(TemplateReaderTest, KeepsANulCharacterInsideAString) {
  const char raw[] = "object A: B\n  X = 'a\0b'\nend\n";
  // The length is given because a string built from the pointer alone would stop at the NUL inside
  // the quotes. The 1 taken off is the literal's own terminator.
  const std::string text(raw, sizeof raw - 1);
  EXPECT_EQ(ReadTemplate(text).Find("X")->value.text, std::string("a\0b", 3));
}

TEST(TemplateReaderTest, MissingFileRaisesAFileError) {
  EXPECT_THROW(ReadTemplateFile("/nonexistent/report.rtm"), rtl::EFOpenError);
}

}  // namespace
}  // namespace zin::reports
