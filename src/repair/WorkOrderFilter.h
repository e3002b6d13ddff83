#pragma once
#include "FilterSql.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The filter of the work-order manager and the state lists: a registration period and texts, each
// matched anywhere inside its header column in either case. The state text is matched the same
// way, so "已" finds 已完工, 已结算 and 已出厂.
struct WorkOrderFilter {
    QDate from;
    QDate to;
    QString number;      // dh
    QString partner;     // wldw
    QString department;  // bm
    QString handler;     // jbr
    QString maker;       // zdr
    QString plate;       // cph
    QString engine;      // fdjh
    QString chassis;     // dph
    QString state;       // zt
};

// The from-date of a filter, never earlier than the account set's opening date.
QDate WorkOrderFromDate(const QDate& from);

// The work orders of the filter: "select * from wxhz where ..." without an order clause.
FilterSql WorkOrderSelect(const WorkOrderFilter& filter);

// The orders of the filter that are stored in one of `states` (all of them when empty), ordered
// by registration date and creation.
FilterSql WorkOrderStateSql(const WorkOrderFilter& filter, const QStringList& states = {});
