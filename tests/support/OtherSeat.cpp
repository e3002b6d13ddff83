/*
 * Runs a second database transaction on its own thread and keeps it open until told to commit.
 * Atomic flags carry the handshake: the constructor returns once the work has run or failed, and
 * the thread then polls for release. The error text is read only after the join.
 */
#include "OtherSeat.h"

#include "TestSupport.h"

#include <chrono>

OtherSeat::OtherSeat(const TestAccountSet& set, std::function<void(Database&)> work) : m_work(std::move(work))
{
    const QString connection = set.connectionText();
    m_thread = std::thread([this, connection] {
        try {
            Database other;
            other.open(connection);
            Transaction transaction(other);
            m_work(other);
            m_holding = true;
            while (!m_release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(m_holdMore));
            transaction.commit();
        } catch (const DbError& e) {
            // A failed open, work or commit lands here; setting the flag keeps the constructor
            // from waiting forever.
            m_error = e.message();
            m_holding = true;
        }
    });
    while (!m_holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

OtherSeat::~OtherSeat()
{
    finish();
}

void OtherSeat::letGo(int afterMilliseconds)
{
    // The delay is stored before the flag, since the thread reads it as soon as it sees the
    // release.
    m_holdMore = afterMilliseconds;
    m_release = true;
}

void OtherSeat::letGoWhenThisSeatBegins(int afterMilliseconds)
{
    const auto self = std::this_thread::get_id();
    m_hooked = true;
    m_previousHook = Database::setBusyHook([this, self, afterMilliseconds](bool busy) {
        if (std::this_thread::get_id() != self)
            return;  // the other seat's own transaction
        if (busy)
            letGo(afterMilliseconds);
        if (m_previousHook)
            m_previousHook(busy);
    });
}

QString OtherSeat::finish()
{
    // A delay already given is kept: after letGo(200), finishing still passes 200, not 0.
    letGo(m_release ? int(m_holdMore) : 0);
    if (m_thread.joinable())
        m_thread.join();
    restoreHook();
    return m_error;
}

void OtherSeat::restoreHook()
{
    if (!m_hooked)
        return;
    m_hooked = false;
    Database::setBusyHook(std::move(m_previousHook));
}
