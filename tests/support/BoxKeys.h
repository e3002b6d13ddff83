#pragma once
#include "Messages.h"

#include <QObject>
#include <QStringList>

// The program's message boxes shown as the clerk sees them while it lives: real boxes, each in its
// own event loop, answered by keys typed into them as the window system hands them over. The keys
// of a box are all typed the moment it comes up: on a desktop by the test's keyboard, a process of
// its own, at the X server with 0 to 30 ms between keys while the program goes on; offscreen
// queued at once. A box given no keys is answered by Enter. The texts of the boxes shown are kept.
class BoxKeys : public QObject {
public:
    BoxKeys();
    ~BoxKeys() override;
    // The keys for the next box that comes up without keys of its own: each character is typed,
    // "⏎" is Enter.
    void queue(const QString& keys) { m_keys << keys; }
    QStringList texts() const { return m_texts; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList m_keys;
    QStringList m_texts;
    Messages::Responder m_previous;
};
