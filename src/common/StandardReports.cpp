#include "StandardReports.h"

void RegisterListReport(const QString&, const QString&, const QList<ReportField>&) {}

void RegisterDocumentReport(const QString&, const QString&, const QList<ReportField>&, const QList<ReportField>&) {}
