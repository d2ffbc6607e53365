// Runs long work (backup, restore, scripts, downloads) on a thread of its
// own and hands the outcome back to the GUI thread: `done` runs there with
// the exception the work raised, or null after a success. When `context` is
// destroyed first, `done` is not called. The work must not touch widgets.
#pragma once

#include <exception>
#include <functional>
#include <string>

class QObject;

namespace zin {

void RunInBackground(QObject* context, std::function<void()> work,
                     std::function<void(std::exception_ptr error)> done);

// Runs the work off the GUI thread and waits for it while the GUI keeps
// handling events; returns or raises as the work did.
void RunAndWait(std::function<void()> work);

// The message of the exception the work raised.
std::string ErrorMessage(std::exception_ptr error);

}  // namespace zin
