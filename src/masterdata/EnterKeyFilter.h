#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Enter (Return or the keypad's Enter) on a watched widget runs the widget's action instead of the
// widget's own handling: moving the focus on to the next field of an editor, or picking the row a
// grid stands on.
class EnterKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit EnterKeyFilter(QObject* parent = nullptr);

    void onEnter(QWidget* widget, std::function<void()> action);
    // Enter in each widget moves the focus to the next one of the list.
    void chain(const QList<QWidget*>& widgets);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, std::function<void()>> m_actions;
};
