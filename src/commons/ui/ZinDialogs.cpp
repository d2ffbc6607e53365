#include "commons/ui/ZinDialogs.h"

#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

const char* const kDoYouWishToProceed = "Do you wish to proceed?";

// The messages of every line (the value part, trimmed), joined by CR LF and
// trimmed, with the closing question unless the text already asks one.
std::string WarningQuestion(const std::string& text) {
  rtl::TStringList lines;
  lines.SetText(text);
  std::string message;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i > 0) message += "\r\n";
    message += rtl::Trim(lines.ValueFromIndex(i));
  }
  message = rtl::Trim(message);
  if (message.empty() || message.back() != '?') {
    message += "\r\n\r\n";
    message += kDoYouWishToProceed;
  }
  return message;
}

}  // namespace

int ShowMessageDialog(const std::string& msg, TMsgDlgType dlg_type, const TMsgDlgButtons& buttons,
                      int help_ctx) {
  return ShowPositionedMessageDialog(msg, dlg_type, buttons, help_ctx, -1, -1, "");
}

int ShowPositionedMessageDialog(const std::string& msg, TMsgDlgType dlg_type,
                                const TMsgDlgButtons& buttons, int help_ctx, int x, int y,
                                const std::string& help_file_name) {
  MessageDialogRequest request;
  request.text = msg;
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
    if (auto service = UserINIOptionsService()) {
      auto& ini = service->GetINI();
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
  std::string text;
  if (InstalledDialogService().InputDialog(request, text) != mrOk) return false;
  value = text;
  return true;
}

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
      lines.SetStrings(i, name.substr(1) + "=" + lines.ValueFromIndex(i));
    } else {
      if (!errors.empty()) errors += "\r\n";
      const std::string& line = lines[i];
      const auto eq = line.find('=');
      errors += eq == std::string::npos ? std::string() : line.substr(eq + 1);
    }
  }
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
  if (at != std::string::npos && eq != std::string::npos && eq > at) {
    key = text.substr(at + 2, eq - at - 2);
  }
  if (ShowOptionalMessageDialog(WarningQuestion(text), TMsgDlgType::mtWarning,
                                {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0, 0, key) == mrNo) {
    rest = text;
  }
}

}  // namespace zin
