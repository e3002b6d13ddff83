#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Report windows that a closing document window re-runs. Each report window registers, under its
// class name, how it re-runs its own last query (with the criteria it keeps itself); a document
// window names the reports related to it, and those that are on screen are re-run when it closes.
namespace ReportRefresh {
void registerReport(const QString& className, std::function<void()> rerun);
// Re-runs every named report whose window exists and is visible; others are skipped.
void rerunVisible(const QStringList& classNames);
} // namespace ReportRefresh
