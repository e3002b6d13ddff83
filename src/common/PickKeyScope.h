#pragma once
#include "GlobalState.h"

#include <QString>

// A header field that names its own picker key (a transfer's receiving warehouse, "spdbd1") puts
// it into PickTarget while one of its pickers is open; the window's key is back afterwards. An
// empty key leaves PickTarget alone.
class PickKeyScope {
public:
    explicit PickKeyScope(const QString& key) : m_key(key), m_previous(G.PickTarget)
    {
        if (!m_key.isEmpty())
            G.PickTarget = m_key;
    }
    ~PickKeyScope()
    {
        if (!m_key.isEmpty())
            G.PickTarget = m_previous;
    }
    PickKeyScope(const PickKeyScope&) = delete;
    PickKeyScope& operator=(const PickKeyScope&) = delete;

private:
    QString m_key;
    QString m_previous;
};
