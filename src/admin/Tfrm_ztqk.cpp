/*
 * Warns about and then runs the clearing of the account set: BitBtn1Click checks the right, asks
 * for confirmation, calls ClearAccountSet and reports the outcome.
 */
#include "Tfrm_ztqk.h"

#include "DataClearing.h"
#include "MaintenanceModule.h"
#include "Messages.h"
#include "Tdm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_ztqk::Tfrm_ztqk(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("帐套清空"));

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* texts = new QVBoxLayout(panel);
    texts->setContentsMargins(24, 18, 24, 18);
    texts->setSpacing(10);
    texts->addWidget(new QLabel(QStringLiteral("1.系统将删除所有单据和明细账；"), panel));
    texts->addWidget(new QLabel(QStringLiteral("2.并且保留基本资料和期初值；"), panel));
    auto* note = new QLabel(QStringLiteral("注：确认之前请先停止所有操作，并做好数据备份！"), panel);
    note->setStyleSheet(QStringLiteral("color: red;"));
    texts->addWidget(note);

    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2 = new QPushButton(QStringLiteral("返回"), this);
    // Without auto-default, pressing Enter does not trigger either button, so the clearing is not
    // started by a stray key.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_ztqk::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_ztqk::BitBtn2Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // Fixes the window to the size of its texts and buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tfrm_ztqk::BitBtn1Click()
{
    // The right comes first, so an operator without it never reaches the question.
    if (!HasMaintenanceRight(QStringLiteral("080202")))
        return;
    // "No" is preset, and any answer but "Yes" ends here with nothing deleted.
    const Messages::Box question{QStringLiteral("信息"), QStringLiteral("确认进行帐套清空操作吗？"),
                                 Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No};
    if (Messages::show(question) != Messages::Answer::Yes)
        return;
    try {
        ClearAccountSet(*dm->ado_gy->database());
    } catch (const DbError& e) {
        // The database's own message goes to the log, while the operator sees a short notice. The
        // return keeps the success message below from appearing.
        qWarning("account-set clearing failed: %s", qPrintable(e.message()));
        Messages::box(QStringLiteral("提示"), QStringLiteral("删除出错  ！"));
        return;
    }
    Messages::box(QStringLiteral("提示"), QStringLiteral("清除成功 ！"));
}

void Tfrm_ztqk::BitBtn2Click()
{
    close();
}
