// The dialog service of tests: records every request and answers from a queue
// set up beforehand, without a modal loop.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "commons/ui/ZinDialogService.h"

namespace zin {

class TRecordingDialogService : public IZinDialogService {
 public:
  enum class TKind { Message, OptionalMessage, Input, OpenFile, SaveFile };
  struct TRecord {
    TKind Kind;
    TMessageDialogRequest Message;  // message and optional-message requests
    TInputDialogRequest Input;      // input requests
    TFileDialogRequest File;        // file requests
  };
  // One prepared answer: the modal result, the optional box's state, the
  // input text or the chosen file (empty file: cancelled).
  struct TAnswer {
    int Result = mrOk;
    bool DoNotShowAgain = false;
    std::string Text;
  };

  // Queues the answer to the next dialog.
  void Answer(int result, bool do_not_show_again = false, std::string text = {});
  // The answer given when the queue is empty.
  void SetDefaultAnswer(TAnswer answer) { FDefault = std::move(answer); }

  const std::vector<TRecord>& Records() const { return FRecords; }
  int Count() const { return static_cast<int>(FRecords.size()); }
  // The text of the last message or optional message.
  std::string LastText() const;
  void Clear() { FRecords.clear(); FAnswers.clear(); }

  int MessageDialog(const TMessageDialogRequest& request) override;
  int OptionalMessageDialog(const TMessageDialogRequest& request,
                            bool& do_not_show_again) override;
  int InputDialog(const TInputDialogRequest& request, std::string& text) override;
  std::optional<std::string> OpenFileName(const TFileDialogRequest& request) override;
  std::optional<std::string> SaveFileName(const TFileDialogRequest& request) override;

 private:
  TAnswer Next();

  std::vector<TRecord> FRecords;
  std::deque<TAnswer> FAnswers;
  TAnswer FDefault;
};

// Installs a fresh recording service for the scope and restores the Qt
// dialogs afterwards.
class ScopedRecordingDialogs {
 public:
  ScopedRecordingDialogs();
  ~ScopedRecordingDialogs();
  ScopedRecordingDialogs(const ScopedRecordingDialogs&) = delete;
  ScopedRecordingDialogs& operator=(const ScopedRecordingDialogs&) = delete;
  TRecordingDialogService& operator*() { return *FService; }
  TRecordingDialogService* operator->() { return FService.get(); }

 private:
  std::shared_ptr<TRecordingDialogService> FService;
};

}  // namespace zin
