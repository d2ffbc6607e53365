/*
 * Runs work on a thread of its own and brings its outcome, a null pointer or the caught exception,
 * back to the context's thread.
 */
#include "commons/ui/ZinBackgroundWork.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QThread>

namespace zin {

void RunInBackground(QObject* context, std::function<void()> work,
                     std::function<void(std::exception_ptr error)> done) {
  QPointer<QObject> guard(context);
  QThread* thread = QThread::create([guard, work = std::move(work), done = std::move(done)] {
    std::exception_ptr error;
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    // Back to the GUI thread: queued into the context's thread.
    if (guard)
      QMetaObject::invokeMethod(
          guard.data(),
          [guard, done, error] {
            // Tested again because the context may be destroyed while the call waits in the queue.
            if (guard) done(error);
          },
          Qt::QueuedConnection);
  });
  // The thread object frees itself once finished; nobody else holds it.
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

void RunAndWait(std::function<void()> work) {
  std::exception_ptr error;
  QEventLoop loop;
  QObject context;
  RunInBackground(&context, std::move(work), [&](std::exception_ptr e) {
    error = e;
    loop.quit();
  });
  // The callback is queued, so quit cannot come before this loop runs, and the locals captured by
  // reference outlive it.
  loop.exec();
  if (error) std::rethrow_exception(error);
}

std::string ErrorMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "An unknown error occurred.";
  }
}

}  // namespace zin
