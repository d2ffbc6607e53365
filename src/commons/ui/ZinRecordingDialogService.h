// The dialog service of tests: records every request and answers from a queue
// set up beforehand, without a modal loop.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "commons/ui/ZinDialogService.h"

namespace zin {

class RecordingDialogService : public DialogService {
 public:
  enum class Kind { Message, OptionalMessage, Input, OpenFile, SaveFile };
  struct Record {
    Kind kind;
    MessageDialogRequest message;  // message and optional-message requests
    InputDialogRequest input;      // input requests
    FileDialogRequest file;        // file requests
  };
  // One prepared answer: the modal result, the optional box's state, the
  // input text or the chosen file (empty file: cancelled).
  struct Reply {
    int result = mrOk;
    bool do_not_show_again = false;
    std::string text;
  };

  // Queues the answer to the next dialog.
  void Answer(int result, bool do_not_show_again = false, std::string text = {});
  // The answer given when the queue is empty.
  void SetDefaultAnswer(Reply answer) { default_ = std::move(answer); }

  const std::vector<Record>& Records() const { return records_; }
  int Count() const { return static_cast<int>(records_.size()); }
  // The text of the last message or optional message.
  std::string LastText() const;
  void Clear() {
    records_.clear();
    answers_.clear();
  }

  int MessageDialog(const MessageDialogRequest& request) override;
  int OptionalMessageDialog(const MessageDialogRequest& request, bool& do_not_show_again) override;
  int InputDialog(const InputDialogRequest& request, std::string& text) override;
  std::optional<std::string> OpenFileName(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileName(const FileDialogRequest& request) override;

 private:
  Reply Next();

  std::vector<Record> records_;
  std::deque<Reply> answers_;
  Reply default_;
};

// Installs a fresh recording service for the scope and restores the Qt
// dialogs afterwards.
class ScopedRecordingDialogs {
 public:
  ScopedRecordingDialogs();
  ~ScopedRecordingDialogs();
  ScopedRecordingDialogs(const ScopedRecordingDialogs&) = delete;
  ScopedRecordingDialogs& operator=(const ScopedRecordingDialogs&) = delete;
  RecordingDialogService& operator*() { return *service_; }
  RecordingDialogService* operator->() { return service_.get(); }

 private:
  std::shared_ptr<RecordingDialogService> service_;
};

}  // namespace zin
