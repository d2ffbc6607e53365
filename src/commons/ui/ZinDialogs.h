// The desktop's message boxes, optional messages remembered per user, input
// dialogs and the reader of validation texts. Every dialog goes through the
// installed dialog service (ZinDialogService.h).
//
// Validation texts are lines "name=message": a name that begins with "?" is
// a warning, and "?Prop@@Key" an optional warning whose key is Key; any other
// line is a hard error.
#pragma once

#include <string>
#include <string_view>

#include "commons/ui/ZinDialogService.h"

namespace zin {

// The user-options section that remembers which optional messages are off.
inline constexpr const char* kShowOptionalMessagesSection = "SHOW_OPTIONAL_MESSAGES";

// The text a person is shown for a message that may come from an error:
// class and service names before a ": " at the start of a line or of a
// part of it ("TZinDbArchiveService: ", "EIBInterBaseError: ") are dropped,
// a line that repeats an earlier line is left out, and a part after a ": "
// that repeats the line's earlier part or an earlier line ("A: A") is left
// out. A text with none of these comes back unchanged.
std::string PersonMessage(std::string_view message);

// Message boxes show PersonMessage of the text; when that differs, the full
// text goes to the error log, which keeps the names a person is spared.
int ShowMessageDialog(const std::string& msg, TMsgDlgType dlg_type, const TMsgDlgButtons& buttons,
                      int help_ctx = 0);
// x >= 0 sets the left edge, y >= 0 the top; both below 0 centre the box on its owner.
int ShowPositionedMessageDialog(const std::string& msg, TMsgDlgType dlg_type,
                                const TMsgDlgButtons& buttons, int help_ctx, int x, int y,
                                const std::string& help_file_name);
int ShowWarningDialog(const std::string& msg);

// True unless the user switched the message off (key false in the user options).
bool IsOptionalMessageShown(const std::string& key);
// Shows the message with a "Do not show this message again" box unless the
// user switched it off (then answers `default_result`). The box's state is
// stored when the person answers with a button; a dialog dismissed without an
// answer (Cancel, Escape) leaves the stored choice alone.
int ShowOptionalMessageDialog(const std::string& msg, TMsgDlgType dlg_type,
                              const TMsgDlgButtons& buttons, int help_ctx, int default_result,
                              const std::string& key);

// A one-line entry with the given buttons; `value` becomes the typed text when
// the answer is OK, Yes, All or YesToAll, else ''. Answers the modal result.
int InputDialog(const std::string& caption, const std::string& prompt,
                const TMsgDlgButtons& buttons, const std::string& center_on_owner,
                std::string& value);
// OK and Cancel; true and `value` := the text on OK, else false and `value` unchanged.
bool InputQueryDialog(const std::string& caption, const std::string& prompt, std::string& value);

// Shows the error box, the Yes/No warning or the optional warning that the
// text calls for and puts into `rest` what still stands in the way.
void ProcessValidationMessages(const std::string& text, std::string& rest);
void ConfirmWarnings(const std::string& text, std::string& rest);
void ConfirmOptionalWarnings(const std::string& text, std::string& rest);

}  // namespace zin
