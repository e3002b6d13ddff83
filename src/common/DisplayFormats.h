#pragma once
#include <QList>
#include <QString>

class Grid;

// Grid display formats: per window key, one stored row per column of the window's main grid
// (field name, descriptive name, title, shown or not).
struct DisplayFormatColumn {
    QString field;
    QString title;
};

// Applies the stored layout of the key to the grid: titles and visibility of the columns it names.
// Every window with a format key calls it when it is shown.
void ApplyDisplayFormat(const QString& key, Grid* grid);

// Registers the starting rows of a key (written into the template account set): one row per
// column, in grid order, every column shown. Called from a folder's module function.
void RegisterDisplayFormat(const QString& key, const QList<DisplayFormatColumn>& columns);
