#pragma once
#include <QByteArray>
#include <QDialog>
#include <QSize>
#include <functional>

class Grid;

// Base of every window of the program. A window is one long-lived instance; opening it means
// showing it modally through Modal::exec, which tests replace with a hook that drives the window.
// A window reopens where the user left it, at the size the user gave it.
//
// What a window does as it opens (FormShow: its first reads, its checks) runs each time it is
// shown, once the window system has been asked to put it on the screen and before its fields are
// given the focus: a message raised there is drawn in a window that comes onto the screen, never
// in one that waits, unmapped, for the message to be answered. By the time show() (or the show of
// exec()) returns, the opening has run.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    // Shows the window modally (through the modal hook) and returns its result code.
    int showModal();

    // The size a document, list or report window opens at, at least. On its first showing, after
    // FormShow has filled it, the window grows to what its layout asks for (a grid's columns with
    // their figures and footer totals), never past the screen's free area.
    void setDesignSize(const QSize& size);
    QSize designSize() const { return m_designSize; }

    // Keeps the window's place and size when it is hidden and gives them back when it is shown.
    void setVisible(bool visible) override;

    // Grows the window to what its layout asks for now (a grid whose columns a query has widened),
    // never past the screen's free area and never smaller than it is. A hidden window grows when
    // it is next shown.
    void growToContents();

    // The grid of a list, report or picker window: every showing of the window puts the focus on
    // it, on its first row, so Down and Enter work the rows rather than the toolbar.
    void setStartGrid(Grid* grid);
    Grid* startGrid() const { return m_startGrid; }
    // Gives the start grid the focus, on its first row or on the row it stands on.
    void focusStartGrid(bool firstRow);

protected:
    // Runs each time the window is shown (see above). An error thrown out of it is shown to the
    // clerk and leaves the window open.
    virtual void FormShow() {}
    // Asked before the window closes; false keeps it open.
    virtual bool FormCloseQuery() { return true; }

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void runOpening();
    void fitToScreen();

    bool m_closeApproved = false;  // the close query has already been answered for this close
    bool m_growPending = false;    // grow to the contents when next shown
    bool m_openPending = false;    // shown by the program: the opening is still to run
    bool m_centred = false;        // placed in the middle as it was shown (its first showing)
    Grid* m_startGrid = nullptr;   // a child of the window
    QSize m_designSize;
    QByteArray m_geometry;  // where the window stood when it was last hidden
};

namespace Modal {
using Hook = std::function<int(QDialog*)>;
// Shows a dialog modally, or hands it to the installed hook.
int exec(QDialog* dialog);
// Installs a hook (an empty one restores exec()); returns the previous hook.
Hook setHook(Hook hook);
} // namespace Modal
