#include "DisplayFormats.h"

void ApplyDisplayFormat(const QString&, Grid*) {}

void RegisterDisplayFormat(const QString&, const QList<DisplayFormatColumn>&) {}
