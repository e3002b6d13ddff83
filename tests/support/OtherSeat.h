#pragma once
#include "Database.h"

#include <QString>
#include <atomic>
#include <functional>
#include <thread>

class TestAccountSet;

// Another workstation inside a write transaction of its own, on its own connection and thread: it
// runs `work` inside the transaction, then holds the transaction open (with every lock its
// statements took) until it is let go, and commits. This seat acts meanwhile as a clerk would.
class OtherSeat {
public:
    OtherSeat(const TestAccountSet& set, std::function<void(Database&)> work);
    ~OtherSeat();
    OtherSeat(const OtherSeat&) = delete;
    OtherSeat& operator=(const OtherSeat&) = delete;

    // Commits `afterMilliseconds` from now.
    void letGo(int afterMilliseconds = 0);
    // Commits `afterMilliseconds` after this seat's next write transaction has begun, so that this
    // seat's action runs while the other transaction is still open.
    void letGoWhenThisSeatBegins(int afterMilliseconds);
    // Lets go if nobody did and waits for the commit: the error of the other seat, empty when its
    // work and commit went through.
    QString finish();

private:
    void restoreHook();

    std::function<void(Database&)> m_work;
    std::thread m_thread;
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_release{false};
    std::atomic<int> m_holdMore{0};
    QString m_error;
    bool m_hooked = false;
    std::function<void(bool)> m_previousHook;
};
