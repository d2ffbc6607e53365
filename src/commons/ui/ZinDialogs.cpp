/*
 * Shows message boxes, optional messages and input dialogs by filling a request and handing it to
 * the installed dialog service, which answers a modal result. Ordinary messages pass through
 * PersonMessage first, and the full text is logged when the shown one differs. Optional messages
 * read and write their on/off choice in the user's INI options. Validation texts enter at
 * ProcessValidationMessages, which sorts the lines by their names and leads to an error box, a
 * Yes/No question or an optional question; what still blocks the person comes back in `rest`.
 */
#include "commons/ui/ZinDialogs.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

const char* const kDoYouWishToProceed = "Do you wish to proceed?";

// The messages of every line (the value part, trimmed), joined by CR LF and
// trimmed, with the closing question unless the text already asks one.
std::string WarningQuestion(const std::string& text) {
  // For example, "Age=Too old" and "Name=Missing" become "Too old", "Missing", an empty line and
  // the closing question.
  rtl::TStringList lines;
  lines.SetText(text);
  std::string message;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i > 0) message += "\r\n";
    message += rtl::Trim(lines.ValueFromIndex(i));
  }
  message = rtl::Trim(message);
  // The trim above makes back() the last visible character. The empty test must stay first,
  // because back() on an empty string is undefined.
  if (message.empty() || message.back() != '?') {
    message += "\r\n\r\n";
    message += kDoYouWishToProceed;
  }
  return message;
}

constexpr std::string_view kPartSeparator = ": ";

bool IsIdentifier(std::string_view word) {
  // The casts to unsigned char matter here and below: the <cctype> functions are undefined for
  // negative values, which bytes above 127 can be where char is signed.
  if (word.empty() || (std::isdigit(static_cast<unsigned char>(word.front())) != 0)) return false;
  for (char c : word)
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
  return true;
}

// This system's class names: "Exception", or a "T" or "E" with a capital
// after it and a lower-case letter somewhere (TZinDbArchiveService,
// EIBInterBaseError). Words in capitals (EMERCONTACT_EXISTS, TCP) are not.
bool IsClassWord(std::string_view word) {
  if (word == "Exception") return true;
  // "TCP" passes the tests on its first two letters and fails for want of a lower-case one;
  // "Total" already fails on its second letter.
  if (word.size() < 3 || (word[0] != 'T' && word[0] != 'E')) return false;
  if (std::isupper(static_cast<unsigned char>(word[1])) == 0) return false;
  return std::any_of(word.begin(), word.end(),
                     [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
}

// A class name, perhaps with namespaces or a method ("meta::TZinDbArchiveService",
// "TZinDbArchiveService::BackupAlias").
bool IsClassName(std::string_view text) {
  bool any_class = false;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find("::", start);
    // On the last part `end` is npos, so the length is far too large; substr cuts it to what is
    // left.
    const std::string_view part = text.substr(start, end - start);
    if (!IsIdentifier(part)) return false;
    // One class word among the parts is enough, so the method in
    // "TZinDbArchiveService::BackupAlias" need not look like a class. A part that is no
    // identifier, such as one with a blank, rejects the whole text.
    any_class = any_class || IsClassWord(part);
    if (end == std::string_view::npos) return any_class;
    start = end + 2;
  }
}

// The parts of a line between ": ", with the class names that lead the line
// or follow a ": " taken out.
std::vector<std::string> PartsWithoutClassNames(std::string_view line) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(kPartSeparator, start);
    const std::string_view part = line.substr(start, end - start);
    // The last part is kept even when it looks like a class name, so the result has at least one
    // entry. "TZinDbArchiveService: Disk full" gives just "Disk full", while "Warning: Disk full"
    // gives both parts.
    if (end == std::string_view::npos) {
      parts.emplace_back(part);
      return parts;
    }
    if (!IsClassName(part)) parts.emplace_back(part);
    start = end + kPartSeparator.size();
  }
}

bool IsBlank(std::string_view text) { return rtl::Trim(text).empty(); }

}  // namespace

std::string PersonMessage(std::string_view message) {
  struct Line {
    std::string text;
    std::string_view line_break;
  };
  std::vector<Line> lines;
  // `start` may equal the size: after a closing line break one more round adds an empty last line
  // without a break. With "A\r\n" the lines are "A" with its CR LF, then "".
  for (std::size_t start = 0; start <= message.size();) {
    const std::size_t end = message.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back({std::string(message.substr(start)), {}});
      break;
    }
    // CR LF counts as one break of two characters, a lone CR or LF as one. Each line keeps its own
    // break, so an untouched text can be put together again exactly.
    const std::size_t width = message.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back({std::string(message.substr(start, end - start)), message.substr(end, width)});
    start = end + width;
  }

  std::vector<std::string> earlier_lines;
  std::vector<Line> kept;
  bool left_out = false;
  for (Line& line : lines) {
    if (IsBlank(line.text)) {
      kept.push_back(line);
      continue;
    }
    std::vector<std::string> parts;
    for (std::string& part : PartsWithoutClassNames(line.text)) {
      // The key is a trimmed copy for comparing; the part itself keeps its blanks and is moved
      // away only after the test.
      const std::string key = rtl::Trim(part);
      const auto said = [&key](const std::string& other) { return rtl::Trim(other) == key; };
      if (std::any_of(parts.begin(), parts.end(), said) ||
          std::any_of(earlier_lines.begin(), earlier_lines.end(), said)) {
        continue;
      }
      parts.push_back(std::move(part));
    }
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) text += kPartSeparator;
      text += parts[i];
    }
    // Nothing readable remains, for instance because the line's one part was already said. Blank
    // lines of the input took the branch above and do not set `left_out`.
    if (IsBlank(text)) {
      left_out = true;
      continue;
    }
    // The cleaned line is remembered, not the original, so "Disk full" followed by
    // "TZinDbArchiveService: Disk full" is shown once.
    earlier_lines.push_back(text);
    line.text = std::move(text);
    kept.push_back(line);
  }
  std::string shown;
  // With nothing left out, blank lines stay as they were. Otherwise a blank line goes when it is
  // first, last or followed by another blank. In "A", "", "A" the second "A" is left out, which
  // makes the blank line the last one, so it goes too.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // Where lines were left out, the blank lines around them go too.
    if (left_out && IsBlank(kept[i].text) &&
        (shown.empty() || i + 1 == kept.size() || IsBlank(kept[i + 1].text))) {
      continue;
    }
    shown += kept[i].text;
    shown += kept[i].line_break;
  }
  // The last kept line may still carry the break that led to a line now gone.
  if (left_out) shown = rtl::TrimRight(shown);
  return shown;
}

int ShowMessageDialog(const std::string& msg, TMsgDlgType dlg_type, const TMsgDlgButtons& buttons,
                      int help_ctx) {
  return ShowPositionedMessageDialog(msg, dlg_type, buttons, help_ctx, -1, -1, "");
}

int ShowPositionedMessageDialog(const std::string& msg, TMsgDlgType dlg_type,
                                const TMsgDlgButtons& buttons, int help_ctx, int x, int y,
                                const std::string& help_file_name) {
  MessageDialogRequest request;
  request.text = PersonMessage(msg);
  if (request.text != msg) LogMessage(msg);
  request.dlg_type = dlg_type;
  request.buttons = buttons;
  request.help_ctx = help_ctx;
  request.x = x;
  request.y = y;
  request.help_file_name = help_file_name;
  return InstalledDialogService().MessageDialog(request);
}

int ShowWarningDialog(const std::string& msg) {
  return ShowMessageDialog(msg, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}, 0);
}

bool IsOptionalMessageShown(const std::string& key) {
  auto service = UserINIOptionsService();
  // Without user options the message is shown rather than answered unseen; a key that is not
  // stored also reads as true.
  if (!service) return true;
  return service->GetINI().ReadBool(kShowOptionalMessagesSection, key, true);
}

int ShowOptionalMessageDialog(const std::string& msg, TMsgDlgType dlg_type,
                              const TMsgDlgButtons& buttons, int help_ctx, int default_result,
                              const std::string& key) {
  if (!IsOptionalMessageShown(key)) return default_result;
  MessageDialogRequest request;
  request.text = msg;
  request.dlg_type = dlg_type;
  request.buttons = buttons;
  request.help_ctx = help_ctx;
  request.key = key;
  bool do_not_show_again = false;
  const int result = InstalledDialogService().OptionalMessageDialog(request, do_not_show_again);
  if (result != mrNone && result != mrCancel) {
    // The service is asked for again after the dialog has closed. Without one, the answer still
    // counts but the choice is not kept.
    if (auto service = UserINIOptionsService()) {
      auto& ini = service->GetINI();
      // The stored value means "show", the opposite of the check box, to match what
      // IsOptionalMessageShown reads.
      ini.WriteBool(kShowOptionalMessagesSection, key, !do_not_show_again);
      ini.UpdateFile();
    }
  }
  return result;
}

int InputDialog(const std::string& caption, const std::string& prompt,
                const TMsgDlgButtons& buttons, const std::string& center_on_owner,
                std::string& value) {
  InputDialogRequest request;
  request.caption = caption;
  request.prompt = prompt;
  request.buttons = buttons;
  request.center_on_owner = center_on_owner == "Y";
  // Cleared before the dialog opens, so any result outside the four accepting ones leaves it
  // empty.
  value.clear();
  std::string text;
  const int result = InstalledDialogService().InputDialog(request, text);
  if (result == mrOk || result == mrYes || result == mrAll || result == mrYesToAll) value = text;
  return result;
}

bool InputQueryDialog(const std::string& caption, const std::string& prompt, std::string& value) {
  InputDialogRequest request;
  request.caption = caption;
  request.prompt = prompt;
  request.buttons = {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel};
  request.center_on_owner = true;
  request.initial_text = value;
  // The typed text goes into a local first, so `value`, which also supplies the initial text,
  // changes on OK alone.
  std::string text;
  if (InstalledDialogService().InputDialog(request, text) != mrOk) return false;
  value = text;
  return true;
}

// Picks one box for the whole text by counting the kinds of lines. With "?Age=Too old" and
// "Name=Missing" there is one warning in two lines, so the error box shows "Missing" and the whole
// text goes to `rest`.
void ProcessValidationMessages(const std::string& text, std::string& rest) {
  rtl::TStringList lines;
  lines.SetText(text);
  int warnings = 0;
  int optional = 0;
  std::string errors;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string name = lines.Names(i);
    if (!name.empty() && name[0] == '?') {
      if (name.find("@@") != std::string::npos) {
        ++optional;
      } else {
        ++warnings;
      }
      // The "?" is removed in place. The two confirm functions, and `rest` after a No, therefore
      // see names without it, while the error branch hands back the original text.
      lines.SetStrings(i, name.substr(1) + "=" + lines.ValueFromIndex(i));
    } else {
      if (!errors.empty()) errors += "\r\n";
      const std::string& line = lines[i];
      const auto eq = line.find('=');
      // Only the message after the first "=" is shown; a line without "=" adds an empty one.
      errors += eq == std::string::npos ? std::string() : line.substr(eq + 1);
    }
  }
  // An empty text also lands here, as 0 equals 0; ConfirmWarnings then clears `rest` and shows no
  // box.
  if (warnings == lines.Count()) {
    ConfirmWarnings(lines.Text(), rest);
  } else if (optional == lines.Count()) {
    ConfirmOptionalWarnings(lines.Text(), rest);
  } else {
    // Plain and optional warnings together, without a hard error: the box
    // lists the warnings so that the person sees what stands.
    if (errors.empty()) {
      for (int i = 0; i < lines.Count(); ++i) {
        if (!errors.empty()) errors += "\r\n";
        errors += lines.ValueFromIndex(i);
      }
    }
    ShowMessageDialog(errors, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, 0);
    rest = text;
  }
}

void ConfirmWarnings(const std::string& text, std::string& rest) {
  // `rest` is cleared before `text` is read, here and in ConfirmOptionalWarnings, so the two must
  // not be the same string.
  rest.clear();
  if (text.empty()) return;
  if (ShowMessageDialog(WarningQuestion(text), TMsgDlgType::mtWarning,
                        {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0) == mrNo) {
    rest = text;
  }
}

void ConfirmOptionalWarnings(const std::string& text, std::string& rest) {
  rest.clear();
  if (text.empty()) return;
  std::string key;
  const auto at = text.find("@@");
  const auto eq = text.find('=');
  // In "Prop@@Key=Message" the "@@" is at 4 and the "=" at 9, so three characters from 6 on give
  // "Key". The length cannot go below zero, as the two places after `at` hold "@". With several
  // lines, the first line's key stands for them all.
  if (at != std::string::npos && eq != std::string::npos && eq > at) {
    key = text.substr(at + 2, eq - at - 2);
  }
  // A message that is switched off answers 0 here, and `rest` is filled on mrNo alone.
  if (ShowOptionalMessageDialog(WarningQuestion(text), TMsgDlgType::mtWarning,
                                {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0, 0, key) == mrNo) {
    rest = text;
  }
}

}  // namespace zin
