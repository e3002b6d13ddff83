#pragma once
#include "Form.h"

// Wait box of backup and restore: made for each command, shown without being modal while the
// work runs on a thread of its own, freed when it is done.
class Tfrm_bf : public Form {
    Q_OBJECT
public:
    explicit Tfrm_bf(QWidget* parent = nullptr);
    // Shows the box centred on the desktop and waits until it is painted with its text.
    void showNow();

protected:
    // The box has no close button and does not answer Esc.
    bool FormCloseQuery() override { return false; }
};
