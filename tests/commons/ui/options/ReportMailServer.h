// A mail server of a test's own (report_mail_server.py beside this file) on
// 127.0.0.1, started in a temporary folder and stopped when the object goes.
// It makes its own certificate authority (CAFile()) and writes each message
// it receives to mail-N.eml, with the envelope and login in mail-N.txt.
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <string>

namespace zin::testing {

class ReportMailServer {
 public:
  // `mode`: "starttls", "implicit" or "plain" (see the script).
  ReportMailServer(const char* script, const char* mode) {
    FProcess.start("/usr/bin/python3", {script, FFolder.path(), mode});
    // Making the certificates takes a moment; the port file appears once
    // the server listens.
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(Path("port")) && !deadline.hasExpired() &&
           FProcess.state() != QProcess::NotRunning)
      QThread::msleep(20);
    port = Read("port").toInt();
  }
  ~ReportMailServer() {
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(5000)) {
      FProcess.kill();
      FProcess.waitForFinished(2000);
    }
  }
  ReportMailServer(const ReportMailServer&) = delete;
  ReportMailServer& operator=(const ReportMailServer&) = delete;

  QString Path(const char* name) const { return QDir(FFolder.path()).filePath(name); }
  QString Read(const char* name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  std::string CAFile() const { return Path("ca.pem").toStdString(); }

  static bool Available() {
    return QProcess::execute("/usr/bin/python3", {"-c", "import aiosmtpd"}) == 0;
  }

  int port = 0;

 private:
  QTemporaryDir FFolder;
  QProcess FProcess;
};

}  // namespace zin::testing
