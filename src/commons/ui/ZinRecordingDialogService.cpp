/*
 * Stands in for modal dialogs: each request is appended to a list and the next queued reply is
 * returned at once, or the default reply when the queue is empty. Tests queue replies in the order
 * the dialogs will open, since all kinds draw from the same queue, and read the records
 * afterwards.
 */
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin {

void RecordingDialogService::Answer(int result, bool do_not_show_again, std::string text) {
  answers_.push_back({result, do_not_show_again, std::move(text)});
}

RecordingDialogService::Reply RecordingDialogService::Next() {
  if (answers_.empty()) return default_;
  Reply answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::string RecordingDialogService::LastText() const {
  // Searches from the newest back, passing over input and file requests.
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
    if (it->kind == Kind::Message || it->kind == Kind::OptionalMessage) return it->message.text;
  }
  return {};
}

int RecordingDialogService::MessageDialog(const MessageDialogRequest& request) {
  records_.push_back({Kind::Message, request, {}, {}});
  return Next().result;
}

int RecordingDialogService::OptionalMessageDialog(const MessageDialogRequest& request,
                                                  bool& do_not_show_again) {
  records_.push_back({Kind::OptionalMessage, request, {}, {}});
  const Reply answer = Next();
  do_not_show_again = answer.do_not_show_again;
  return answer.result;
}

int RecordingDialogService::InputDialog(const InputDialogRequest& request, std::string& text) {
  records_.push_back({Kind::Input, {}, request, {}});
  const Reply answer = Next();
  // Overwrites the caller's text whatever the result, so a queued cancel without text leaves it
  // empty.
  text = answer.text;
  return answer.result;
}

std::optional<std::string> RecordingDialogService::OpenFileName(const FileDialogRequest& request) {
  records_.push_back({Kind::OpenFile, {}, {}, request});
  Reply answer = Next();
  // The reply's result is not looked at here: a queued mrOk without a file name still counts as
  // cancelled.
  if (answer.text.empty()) return std::nullopt;
  return answer.text;
}

std::optional<std::string> RecordingDialogService::SaveFileName(const FileDialogRequest& request) {
  records_.push_back({Kind::SaveFile, {}, {}, request});
  Reply answer = Next();
  if (answer.text.empty()) return std::nullopt;
  return answer.text;
}

ScopedRecordingDialogs::ScopedRecordingDialogs()
    : service_(std::make_shared<RecordingDialogService>()) {
  InstallDialogService(service_);
}

// Null brings back the default dialogs, not a service installed before the scope.
ScopedRecordingDialogs::~ScopedRecordingDialogs() { InstallDialogService(nullptr); }

}  // namespace zin
