// What the report tests read back from a run: a pipeline's column and a
// PDF's text.
#pragma once

#include <QProcess>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "commons/reports/DataPipeline.h"
#include "commons/reports/ZinReportEmailFrm.h"
#include "rtl/Variant.h"

namespace cem::reports::testing {

// Runs `handle` on the e-mail dialog once `preview` has opened it (the
// dialog is modal, so the test answers it from the dialog's own loop).
inline void WhenEmailDialogOpens(QWidget& preview,
                                 std::function<void(zin::reports::TZinReportEmailForm&)> handle) {
  auto* timer = new QTimer(&preview);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, &preview, handle] {
    auto* dialog = preview.findChild<zin::reports::TZinReportEmailForm*>();
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    handle(*dialog);
  });
  timer->start();
}

// The texts of one field of every record; a missing field gives one
// "<no field X>" entry, so that a comparison names it.
inline std::vector<std::string> PipelineColumn(const zin::reports::DataPipeline& table,
                                               const std::string& field) {
  const auto pos = table.FieldIndex(field);
  if (!pos) return {"<no field " + field + ">"};
  std::vector<std::string> values;
  for (std::size_t i = 0; i < table.RecordCount(); ++i)
    values.push_back(rtl::VarToStr(table.Value(i, *pos)));
  return values;
}

// The texts of one field of the records a detail table read for its
// master's record `master` (DataPipeline::RecordsOf), sorted.
inline std::vector<std::string> DetailColumn(const zin::reports::DataPipeline& table,
                                             std::size_t master, const std::string& field) {
  const auto pos = table.FieldIndex(field);
  if (!pos) return {"<no field " + field + ">"};
  if (table.Master() == nullptr) return {"<not read per master record>"};
  std::vector<std::string> values;
  for (const std::size_t record : table.RecordsOf(master))
    values.push_back(rtl::VarToStr(table.Value(record, *pos)));
  std::sort(values.begin(), values.end());
  return values;
}

// The PDF's text laid out as printed (pdftotext, from poppler-utils).
inline std::string PdfText(const std::string& pdf) {
  QProcess text;
  text.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  if (!text.waitForFinished(30000)) return "<pdftotext failed>";
  return text.readAllStandardOutput().toStdString();
}

// How often `part` stands in `text`.
inline int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

}  // namespace cem::reports::testing
