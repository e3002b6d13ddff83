#pragma once
#include <QDialog>
#include <functional>

// Base of every window of the program. A window is one long-lived instance; opening it means
// showing it modally through Modal::exec, which tests replace with a hook that drives the window.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    // Shows the window modally (through the modal hook) and returns its result code.
    int showModal();

protected:
    // Runs each time the window is shown.
    virtual void FormShow() {}
    // Asked before the window closes; false keeps it open.
    virtual bool FormCloseQuery() { return true; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool m_closeApproved = false;  // the close query has already been answered for this close
};

namespace Modal {
using Hook = std::function<int(QDialog*)>;
// Shows a dialog modally, or hands it to the installed hook.
int exec(QDialog* dialog);
// Installs a hook (an empty one restores exec()); returns the previous hook.
Hook setHook(Hook hook);
} // namespace Modal
