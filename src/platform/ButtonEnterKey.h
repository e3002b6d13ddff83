#pragma once
#include <QObject>

// Enter (Return or the keypad's Enter) on a push button or tool button presses it, in every
// window, as a click does, never the dialog's default button instead; a held key presses it once.
// Check boxes and radio buttons leave Enter to their window. One filter on the application serves
// the whole program.
class ButtonEnterKey : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the running application; a second call changes nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
