/*
 * Brings text to a line edit by a chosen route, so that one test body can run over several of
 * them. wayNamed turns a name into the route and putOver carries it out, focusing the edit first.
 */
#include "ForeignText.h"

#include "KeyScript.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

namespace ForeignText {

Way wayNamed(const QString& name)
{
    if (name == QLatin1String("Ctrl+V"))
        return Way::CtrlV;
    if (name == QLatin1String("Shift+Insert"))
        return Way::ShiftInsert;
    if (name == QLatin1String("drop"))
        return Way::Drop;
    if (name == QLatin1String("set"))
        return Way::Set;
    // Any name not matched exactly means typing, so a misspelt one such as "ctrl+v" raises no
    // error.
    return Way::Typed;
}

void putOver(QLineEdit* edit, Way way, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    switch (way) {
    case Way::Typed:
        KeyScript::type(text);
        break;
    case Way::CtrlV:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::ShiftInsert:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Way::Drop: {
        // The three events hold only a pointer to this data; sendEvent delivers each before
        // returning, so a local object lives long enough.
        QMimeData data;
        data.setText(text);
        const QPoint at = edit->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        break;
    }
    case Way::Set:
        edit->setText(text);
        break;
    }
    // Lets events posted by the input be handled before the caller looks at the edit.
    QCoreApplication::processEvents();
}

} // namespace ForeignText
