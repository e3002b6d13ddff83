#pragma once
#include "Query.h"

#include <QObject>

// Fills a result dataset row by row without telling its views of every row and field appended:
// they hear of the rows once, as after a reopen, when the fill ends (also when it fails). A grid
// then lays out its rows once instead of once per row.
class QuietFill {
public:
    explicit QuietFill(Query* result) : m_result(result)
    {
        emit m_result->aboutToReset();
        m_wasBlocked = m_result->blockSignals(true);
    }
    ~QuietFill()
    {
        m_result->blockSignals(m_wasBlocked);
        emit m_result->reset();
        if (m_result->row() >= 0)
            emit m_result->currentRowChanged(m_result->row());
    }
    QuietFill(const QuietFill&) = delete;
    QuietFill& operator=(const QuietFill&) = delete;

private:
    Query* m_result;
    bool m_wasBlocked = false;
};
