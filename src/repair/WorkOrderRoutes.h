#pragma once
#include <QString>

// The order buttons of the work-order manager and the state lists, which state of an order each
// acts on, and the window and opener each calls.
enum class WorkOrderButton {
    Receive,   // 接车: a new order in the reception window, whatever the current order
    Workshop,  // 车间维修: the workshop window, ready for editing
    Settle,    // 完工结算: the completion-settlement window
    Exit,      // 出厂: the completion-settlement window, where the order leaves
    Rework,    // 返修: done in place
    View,      // 查看: the window of the order's state, for browsing
};

// True when an order in `state` enables the button.
bool WorkOrderButtonEnabled(WorkOrderButton button, const QString& state);

// The window class and its opener that the button calls for an order in `state`; an empty
// window when the button opens none for that state (返修 opens none at all).
struct WorkOrderOpener {
    QString window;
    QString method;
    bool operator==(const WorkOrderOpener&) const = default;
};
WorkOrderOpener WorkOrderButtonOpener(WorkOrderButton button, const QString& state);

// Prepares the window `window` through its opener `method` for the order `number` and shows it
// modally. False when the window is not there or its opener finds nothing to show.
bool OpenWorkOrderWindow(const QString& window, const QString& method, const QString& number);
