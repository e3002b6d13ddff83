#include "Messages.h"

#include <QApplication>
#include <QCursor>
#include <QList>
#include <QMessageBox>

#include <algorithm>

namespace Messages {
namespace {
Responder& currentResponder()
{
    static Responder responder;
    return responder;
}

// The writes under way on the windows' thread, and the boxes they asked for meanwhile.
int g_writes = 0;
QList<Box>& heldBoxes()
{
    static QList<Box> boxes;
    return boxes;
}

Answer showNow(const Box& box);

// A box asked while a save is at work shows the ordinary pointer, not the save's wait cursor; the
// wait cursor returns when the box is answered.
class PointerWhileAsking {
public:
    PointerWhileAsking()
    {
        while (const QCursor* cursor = QApplication::overrideCursor()) {
            m_suspended.prepend(*cursor);
            QApplication::restoreOverrideCursor();
        }
    }
    ~PointerWhileAsking()
    {
        for (const QCursor& cursor : std::as_const(m_suspended))
            QApplication::setOverrideCursor(cursor);
    }
    PointerWhileAsking(const PointerWhileAsking&) = delete;
    PointerWhileAsking& operator=(const PointerWhileAsking&) = delete;

private:
    QList<QCursor> m_suspended;
};
} // namespace

Answer show(const Box& box)
{
    if (g_writes > 0) {
        if (box.buttons == Buttons::YesNo) {
            qCritical("Messages: a question inside a write transaction was answered No without being shown: %s",
                      qUtf8Printable(box.text));
            return Answer::No;
        }
        heldBoxes().append(box);
        return Answer::Ok;
    }
    return showNow(box);
}

void holdWhileWriting()
{
    ++g_writes;
}

void releaseAfterWriting()
{
    if (g_writes <= 0 || --g_writes > 0)
        return;
    // A box shown here may start other work that holds its own boxes: each is taken off first.
    while (g_writes == 0 && !heldBoxes().isEmpty())
        showNow(heldBoxes().takeFirst());
}

bool holdingForWrite()
{
    return g_writes > 0;
}

int heldCount()
{
    return int(heldBoxes().size());
}

void dropHeldAfter(int count)
{
    while (heldBoxes().size() > std::max(count, 0))
        heldBoxes().removeLast();
}

namespace {
Answer showNow(const Box& box)
{
    if (currentResponder())
        return currentResponder()(box);

    PointerWhileAsking pointer;
    QMessageBox message(QApplication::activeWindow());
    message.setWindowTitle(box.caption);
    message.setText(box.text);
    switch (box.icon) {
    case Icon::Information: message.setIcon(QMessageBox::Information); break;
    case Icon::Warning: message.setIcon(QMessageBox::Warning); break;
    case Icon::Question: message.setIcon(QMessageBox::Question); break;
    case Icon::Error: message.setIcon(QMessageBox::Critical); break;
    }
    if (box.buttons == Buttons::Ok) {
        message.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        message.exec();
        return Answer::Ok;
    }
    QPushButton* yes = message.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    QPushButton* no = message.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
    message.setDefaultButton(box.defaultAnswer == Answer::Yes ? yes : no);
    message.setEscapeButton(no);
    message.exec();
    return message.clickedButton() == yes ? Answer::Yes : Answer::No;
}
} // namespace

Responder setResponder(Responder responder)
{
    Responder previous = std::move(currentResponder());
    currentResponder() = std::move(responder);
    return previous;
}

void information(const QString& text)
{
    show({QStringLiteral("信息"), text, Icon::Information, Buttons::Ok, Answer::Ok});
}

bool confirm(const QString& text)
{
    return show({QStringLiteral("警告"), text, Icon::Warning, Buttons::YesNo, Answer::No}) == Answer::Yes;
}

void error(const QString& text)
{
    show({QStringLiteral("错误"), text, Icon::Error, Buttons::Ok, Answer::Ok});
}

void box(const QString& caption, const QString& text)
{
    show({caption, text, Icon::Information, Buttons::Ok, Answer::Ok});
}

} // namespace Messages
