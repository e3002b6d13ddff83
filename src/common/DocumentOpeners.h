#pragma once
#include <QString>

// The one map from a document kind to the window that shows its documents. Each subsystem registers
// its kinds at start-up; every report that drills down to a document opens it through here.
namespace DocumentOpeners {
// The window class (a DocumentWindow) that shows documents of the kind ("06" -> "Tfrm_cgd").
void registerKind(const QString& kind, const QString& windowClass);
QString windowClassOf(const QString& kind);
// The kind whose window caption is the text ("采购入库单" -> "06"); empty when none is.
QString kindOfCaption(const QString& caption);
// Shows the document of the kind and number for browsing in its window. False, showing nothing,
// when the kind has no window or no such document is stored.
bool open(const QString& kind, const QString& number);
} // namespace DocumentOpeners
