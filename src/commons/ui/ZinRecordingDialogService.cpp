#include "commons/ui/ZinRecordingDialogService.h"

namespace zin {

void TRecordingDialogService::Answer(int result, bool do_not_show_again, std::string text) {
  FAnswers.push_back({result, do_not_show_again, std::move(text)});
}

TRecordingDialogService::TAnswer TRecordingDialogService::Next() {
  if (FAnswers.empty()) return FDefault;
  TAnswer answer = FAnswers.front();
  FAnswers.pop_front();
  return answer;
}

std::string TRecordingDialogService::LastText() const {
  for (auto it = FRecords.rbegin(); it != FRecords.rend(); ++it) {
    if (it->Kind == TKind::Message || it->Kind == TKind::OptionalMessage) return it->Message.Text;
  }
  return {};
}

int TRecordingDialogService::MessageDialog(const TMessageDialogRequest& request) {
  FRecords.push_back({TKind::Message, request, {}, {}});
  return Next().Result;
}

int TRecordingDialogService::OptionalMessageDialog(const TMessageDialogRequest& request,
                                                   bool& do_not_show_again) {
  FRecords.push_back({TKind::OptionalMessage, request, {}, {}});
  const TAnswer answer = Next();
  do_not_show_again = answer.DoNotShowAgain;
  return answer.Result;
}

int TRecordingDialogService::InputDialog(const TInputDialogRequest& request, std::string& text) {
  FRecords.push_back({TKind::Input, {}, request, {}});
  const TAnswer answer = Next();
  text = answer.Text;
  return answer.Result;
}

std::optional<std::string> TRecordingDialogService::OpenFileName(const TFileDialogRequest& request) {
  FRecords.push_back({TKind::OpenFile, {}, {}, request});
  TAnswer answer = Next();
  if (answer.Text.empty()) return std::nullopt;
  return answer.Text;
}

std::optional<std::string> TRecordingDialogService::SaveFileName(const TFileDialogRequest& request) {
  FRecords.push_back({TKind::SaveFile, {}, {}, request});
  TAnswer answer = Next();
  if (answer.Text.empty()) return std::nullopt;
  return answer.Text;
}

ScopedRecordingDialogs::ScopedRecordingDialogs()
    : FService(std::make_shared<TRecordingDialogService>()) {
  SetDialogService(FService);
}

ScopedRecordingDialogs::~ScopedRecordingDialogs() { SetDialogService(nullptr); }

}  // namespace zin
