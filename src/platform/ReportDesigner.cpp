/*
 * Builds the designer window and carries out its editing commands on the report's own template,
 * with no working copy, so a change counts at once and closing only ends the dialog. The canvas
 * holds the selection; its signals make loadPanel copy the selected band and item into the side
 * panel, and applyPanel writes the panel back after an edit. The m_loading flag keeps the first
 * from setting off the second. Commands change the template, call changed() to resize and repaint
 * the canvas, then select or reload the panel.
 */
#include "ReportDesigner.h"

#include "PrintDialogs.h"
#include "Query.h"
#include "Report.h"
#include "ReportDesignCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The order of the menu for adding bands, the same as the order of rank().
const ReportBandType allBandTypes[] = {ReportBandType::Title,       ReportBandType::PageHeader,
                                       ReportBandType::ColumnHeader, ReportBandType::GroupHeader,
                                       ReportBandType::Detail,       ReportBandType::GroupFooter,
                                       ReportBandType::Summary,      ReportBandType::PageFooter};

// Where a new band of a type goes: the bands keep the order in which they print.
int rank(ReportBandType type)
{
    switch (type) {
    case ReportBandType::Title: return 0;
    case ReportBandType::PageHeader: return 1;
    case ReportBandType::ColumnHeader: return 2;
    case ReportBandType::GroupHeader: return 3;
    case ReportBandType::Detail: return 4;
    case ReportBandType::GroupFooter: return 5;
    case ReportBandType::Summary: return 6;
    case ReportBandType::PageFooter: return 7;
    }
    // A value outside the listed types is placed like a detail band.
    return 4;
}

// One decimal is enough to show the canvas's half-millimetre steps exactly, and the arrows step by
// the same half millimetre.
QDoubleSpinBox* millimetres(QWidget* parent, double max = 1000)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setRange(0, max);
    spin->setDecimals(1);
    spin->setSingleStep(0.5);
    spin->setSuffix(QStringLiteral(" mm"));
    return spin;
}
} // namespace

// The order matters: buildUi creates the canvas and the panel that the later calls fill.
// setTemplate sends no signal, so the panel is loaded here by hand; with nothing selected, both of
// its boxes start disabled.
ReportDesigner::ReportDesigner(Report* report, QWidget* parent) : Form(parent), m_report(report)
{
    const QString name = report && !report->fileName().isEmpty() ? report->fileName() : QStringLiteral("未命名");
    setWindowTitle(QStringLiteral("报表设计 - %1").arg(name));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    buildUi();
    m_canvas->setTemplate(&templ());
    fillFieldList();
    loadPanel();
    resize(1100, 720);
}

ReportTemplate& ReportDesigner::templ()
{
    return m_report->templ();
}

void ReportDesigner::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);

    // The buttons add an item with sample contents. addItem selects it, so the real text or field
    // name can be typed into the panel right away.
    bar->addAction(QStringLiteral("文本"), this, [this] { addItem(ReportItemKind::Text, QStringLiteral("文本")); });
    bar->addAction(QStringLiteral("字段"), this, [this] { addItem(ReportItemKind::Field, QStringLiteral("bh")); });
    bar->addAction(QStringLiteral("变量"), this, [this] { addItem(ReportItemKind::Variable, QStringLiteral("本单位名称")); });
    bar->addAction(QStringLiteral("合计"), this, [this] { addItem(ReportItemKind::Sum, QStringLiteral("je")); });
    bar->addAction(QStringLiteral("删除"), this, [this] { deleteSelected(); });
    bar->addSeparator();
    auto* bandButton = new QToolButton(bar);
    bandButton->setText(QStringLiteral("添加栏目"));
    bandButton->setPopupMode(QToolButton::InstantPopup);
    auto* bandMenu = new QMenu(bandButton);
    for (ReportBandType type : allBandTypes)
        bandMenu->addAction(ReportTemplate::bandTypeName(type), this, [this, type] { addBand(type); });
    bandButton->setMenu(bandMenu);
    bar->addWidget(bandButton);
    bar->addSeparator();
    bar->addAction(QStringLiteral("页面设置"), this, [this] { pageSetup(); });
    bar->addAction(QStringLiteral("预览"), this, [this] { preview(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("关闭"), this, &QDialog::accept);

    auto* splitter = new QSplitter(this);
    layout->addWidget(splitter, 1);
    auto* scroll = new QScrollArea(splitter);
    m_canvas = new ReportDesignCanvas;
    scroll->setWidget(m_canvas);
    // The canvas sets its own size from the template. A resizable widget would be stretched to the
    // scroll area instead.
    scroll->setWidgetResizable(false);
    splitter->addWidget(scroll);

    auto* side = new QWidget(splitter);
    auto* sideLayout = new QVBoxLayout(side);

    m_bandBox = new QGroupBox(QStringLiteral("栏目"), side);
    auto* bandForm = new QFormLayout(m_bandBox);
    m_bandType = new QLabel(m_bandBox);
    m_bandHeight = millimetres(m_bandBox);
    m_bandDataSet = new QSpinBox(m_bandBox);
    m_bandDataSet->setRange(0, 4);
    m_groupField = new QLineEdit(m_bandBox);
    m_repeat = new QCheckBox(QStringLiteral("每页重复"), m_bandBox);
    bandForm->addRow(QStringLiteral("类型："), m_bandType);
    bandForm->addRow(QStringLiteral("高度："), m_bandHeight);
    bandForm->addRow(QStringLiteral("数据集："), m_bandDataSet);
    bandForm->addRow(QStringLiteral("分组字段："), m_groupField);
    bandForm->addRow(QString(), m_repeat);
    sideLayout->addWidget(m_bandBox);

    m_itemBox = new QGroupBox(QStringLiteral("项目"), side);
    auto* itemForm = new QFormLayout(m_itemBox);
    m_kind = new QComboBox(m_itemBox);
    // The order must follow the values of ReportItemKind: loadPanel and applyPanel convert between
    // the kind and this index by a plain cast.
    m_kind->addItems({QStringLiteral("文本"), QStringLiteral("字段"), QStringLiteral("变量"), QStringLiteral("合计")});
    m_text = new QLineEdit(m_itemBox);
    m_itemDataSet = new QSpinBox(m_itemBox);
    m_itemDataSet->setRange(0, 4);
    // Shown in place of 0, the lowest value: the item names no dataset of its own and goes with
    // its band's.
    m_itemDataSet->setSpecialValueText(QStringLiteral("栏目的"));
    m_function = new QComboBox(m_itemBox);
    m_function->addItems({QStringLiteral("SUM"), QStringLiteral("COUNT")});
    m_x = millimetres(m_itemBox);
    m_y = millimetres(m_itemBox);
    m_w = millimetres(m_itemBox);
    m_h = millimetres(m_itemBox);
    m_font = new QFontComboBox(m_itemBox);
    m_fontSize = new QDoubleSpinBox(m_itemBox);
    m_fontSize->setRange(4, 72);
    m_fontSize->setDecimals(1);
    m_bold = new QCheckBox(QStringLiteral("粗体"), m_itemBox);
    m_italic = new QCheckBox(QStringLiteral("斜体"), m_itemBox);
    m_underline = new QCheckBox(QStringLiteral("下划线"), m_itemBox);
    m_align = new QComboBox(m_itemBox);
    // Each entry carries its alignment flags for applyPanel, but loadPanel picks it by position: 0
    // left, 1 centre, 2 right. Reordering them means changing loadPanel too.
    m_align->addItem(QStringLiteral("左对齐"), int(Qt::AlignLeft | Qt::AlignVCenter));
    m_align->addItem(QStringLiteral("居中"), int(Qt::AlignHCenter | Qt::AlignVCenter));
    m_align->addItem(QStringLiteral("右对齐"), int(Qt::AlignRight | Qt::AlignVCenter));
    m_frame = new QComboBox(m_itemBox);
    // Found by their flags, not by position. The first entry must stay the one without a frame, as
    // loadPanel falls back to index 0 for a combination that is not in the list.
    m_frame->addItem(QStringLiteral("无边框"), int(FrameNone));
    m_frame->addItem(QStringLiteral("四周"), int(FrameAll));
    m_frame->addItem(QStringLiteral("上下"), int(FrameTop | FrameBottom));
    m_frame->addItem(QStringLiteral("下边"), int(FrameBottom));
    m_frame->addItem(QStringLiteral("上边"), int(FrameTop));
    m_picture = new QLineEdit(m_itemBox);
    m_picture->setPlaceholderText(QStringLiteral("#,##0.00"));
    m_wrap = new QCheckBox(QStringLiteral("自动换行"), m_itemBox);
    auto* styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    styles->addWidget(m_underline);
    auto* position = new QHBoxLayout;
    position->addWidget(m_x);
    position->addWidget(m_y);
    auto* size = new QHBoxLayout;
    size->addWidget(m_w);
    size->addWidget(m_h);
    itemForm->addRow(QStringLiteral("类型："), m_kind);
    itemForm->addRow(QStringLiteral("内容："), m_text);
    itemForm->addRow(QStringLiteral("数据集："), m_itemDataSet);
    itemForm->addRow(QStringLiteral("函数："), m_function);
    itemForm->addRow(QStringLiteral("位置："), position);
    itemForm->addRow(QStringLiteral("大小："), size);
    itemForm->addRow(QStringLiteral("字体："), m_font);
    itemForm->addRow(QStringLiteral("字号："), m_fontSize);
    itemForm->addRow(QString(), styles);
    itemForm->addRow(QStringLiteral("对齐："), m_align);
    itemForm->addRow(QStringLiteral("边框："), m_frame);
    itemForm->addRow(QStringLiteral("格式："), m_picture);
    itemForm->addRow(QString(), m_wrap);
    sideLayout->addWidget(m_itemBox);

    m_fields = new QTreeWidget(side);
    m_fields->setHeaderLabel(QStringLiteral("字段与变量（双击加入）"));
    sideLayout->addWidget(m_fields, 1);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 1);

    connect(m_canvas, &ReportDesignCanvas::selectionChanged, this, &ReportDesigner::loadPanel);
    connect(m_canvas, &ReportDesignCanvas::templateChanged, this, &ReportDesigner::loadPanel);
    // Every control leads to the same applyPanel. Spin boxes, check boxes and combos also signal
    // when loadPanel sets them, which m_loading catches; textEdited comes only from typing.
    const auto apply = [this] { applyPanel(); };
    for (QDoubleSpinBox* spin : {m_bandHeight, m_x, m_y, m_w, m_h, m_fontSize})
        connect(spin, &QDoubleSpinBox::valueChanged, this, apply);
    for (QSpinBox* spin : {m_bandDataSet, m_itemDataSet})
        connect(spin, &QSpinBox::valueChanged, this, apply);
    for (QLineEdit* edit : {m_groupField, m_text, m_picture})
        connect(edit, &QLineEdit::textEdited, this, apply);
    for (QCheckBox* box : {m_repeat, m_bold, m_italic, m_underline, m_wrap})
        connect(box, &QCheckBox::toggled, this, apply);
    for (QComboBox* combo : {m_kind, m_function, m_align, m_frame})
        connect(combo, &QComboBox::currentIndexChanged, this, apply);
    connect(m_font, &QFontComboBox::currentFontChanged, this, apply);
    connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QVariant kind = item->data(0, Qt::UserRole);
        // The headings of the tree carry no kind, so a double click on one adds nothing.
        if (!kind.isValid())
            return;
        const int added = addItem(ReportItemKind(kind.toInt()), item->data(0, Qt::UserRole + 1).toString());
        // addItem leaves the dataset at its default and has already loaded the panel, so the
        // dataset is set afterwards and the panel loaded again. Otherwise the panel would still
        // show the old number, and the next edit would write that back.
        if (added >= 0 && selectedItem())
            selectedItem()->dataSet = item->data(0, Qt::UserRole + 2).toInt();
        m_canvas->update();
        loadPanel();
    });
}

// Lists the fields of the active datasets and the report's variables. Each entry keeps what a
// double click needs: the kind in UserRole, the name in the role after it and the dataset in the
// third. The constructor calls it once, so a dataset opened later does not appear.
void ReportDesigner::fillFieldList()
{
    m_fields->clear();
    if (!m_report)
        return;
    for (int n = 1; n <= 4; ++n) {
        Query* q = m_report->dataSet(n);
        if (!q || !q->isActive())
            continue;
        auto* top = new QTreeWidgetItem(m_fields, {QStringLiteral("数据集%1").arg(n)});
        for (const QString& field : q->fieldNames()) {
            const QString alias = m_report->data().aliasOf(n, field);
            auto* item = new QTreeWidgetItem(top, {alias.isEmpty() ? field : QStringLiteral("%1（%2）").arg(alias, field)});
            item->setData(0, Qt::UserRole, int(ReportItemKind::Field));
            // The field's own name is stored even where an alias is shown, so the new item refers
            // to the field and not to the displayed text.
            item->setData(0, Qt::UserRole + 1, field);
            item->setData(0, Qt::UserRole + 2, n);
        }
        top->setExpanded(n == 1);
    }
    auto* variables = new QTreeWidgetItem(m_fields, {QStringLiteral("变量")});
    for (const auto& [name, value] : m_report->data().variables) {
        auto* item = new QTreeWidgetItem(variables, {name});
        item->setToolTip(0, value);
        item->setData(0, Qt::UserRole, int(ReportItemKind::Variable));
        item->setData(0, Qt::UserRole + 1, name);
        item->setData(0, Qt::UserRole + 2, 0);
    }
    variables->setExpanded(true);
}

// Called after each change to the template. The scroll area leaves the size alone, so the canvas
// must be resized here when bands or the page change. The panel is not reloaded, because
// applyPanel calls this while the user is typing.
void ReportDesigner::changed()
{
    m_canvas->updateGeometry();
    m_canvas->resize(m_canvas->sizeHint());
    m_canvas->update();
}

// Inserts the band before the first one of a higher rank, so a band of a type already there goes
// after its equals. With title, detail and page footer (ranks 0, 4, 7), a new summary (6) goes to
// index 2, before the footer. Returns the index, with the new band selected.
int ReportDesigner::addBand(ReportBandType type, int dataSet)
{
    ReportBand band;
    band.type = type;
    // Title, page header and page footer never take a dataset, whatever the caller passes.
    band.dataSet = type == ReportBandType::Title || type == ReportBandType::PageHeader || type == ReportBandType::PageFooter
        ? 0
        : dataSet;
    band.height = type == ReportBandType::Detail ? 6 : 10;
    int at = int(templ().bands.size());
    for (int i = 0; i < templ().bands.size(); ++i) {
        if (rank(templ().bands.at(i).type) > rank(type)) {
            at = i;
            break;
        }
    }
    templ().bands.insert(at, band);
    changed();
    // Selected only after the insertion, since the indexes of the bands behind it have moved up by
    // one.
    select(at, -1);
    return at;
}

void ReportDesigner::removeBand(int band)
{
    if (band < 0 || band >= templ().bands.size())
        return;
    templ().bands.removeAt(band);
    changed();
    // The indexes behind the removed band have moved down, so the old selection could point at
    // another band; it is cleared.
    select(-1, -1);
}

// Adds to the selected band and returns the new item's index in it, or -1 when the template has no
// bands.
int ReportDesigner::addItem(ReportItemKind kind, const QString& text)
{
    int band = m_canvas->selectedBand();
    if (band < 0) {
        // Without a selection, items go to the detail band (or the first band there is).
        for (int i = 0; i < templ().bands.size() && band < 0; ++i)
            if (templ().bands.at(i).type == ReportBandType::Detail)
                band = i;
        if (band < 0 && !templ().bands.isEmpty())
            band = 0;
    }
    if (band < 0)
        return -1;
    ReportBand& b = templ().bands[band];
    ReportItem item;
    item.kind = kind;
    item.text = text;
    // Placed to the right of the band's last item.
    double x = 0;
    for (const ReportItem& other : std::as_const(b.items))
        x = std::max(x, other.rect.right());
    // An item that would pass the right margin starts at the left again. With 190 mm printable and
    // the last item ending at 170, 170 + 25 = 195 is too wide, so x becomes 0 and the new item may
    // lie over an older one.
    if (x + 25 > templ().printableWidth())
        x = 0;
    // As high as the band, but from 1 to 6 mm: a band of 10 mm gives 6, one of 4 mm gives 4.
    item.rect = QRectF(x, 0, 25, std::max(1.0, std::min(b.height, 6.0)));
    if (kind == ReportItemKind::Sum)
        item.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
    b.items.push_back(item);
    changed();
    select(band, int(b.items.size()) - 1);
    return int(b.items.size()) - 1;
}

// Every selection made here goes through the canvas, which keeps the indexes and answers with
// selectionChanged, and that loads the panel.
void ReportDesigner::select(int band, int item)
{
    m_canvas->setSelection(band, item);
}

// Null when nothing is selected. The pointer leads into the template's list of bands, so fetch it
// again after inserting or removing one.
ReportBand* ReportDesigner::selectedBand()
{
    const int b = m_canvas->selectedBand();
    return b >= 0 && b < templ().bands.size() ? &templ().bands[b] : nullptr;
}

// Null too when only a band is selected. It lasts no longer than the band's list of items stays
// unchanged.
ReportItem* ReportDesigner::selectedItem()
{
    ReportBand* band = selectedBand();
    const int i = m_canvas->selectedItem();
    return band && i >= 0 && i < band->items.size() ? &band->items[i] : nullptr;
}

// Takes millimetres from the left margin and the band's top, and stores them as given; only
// dragging on the canvas snaps. The panel is loaded by hand here and in the setters below, since
// the selection does not change and no signal comes.
void ReportDesigner::moveSelected(const QPointF& topLeft)
{
    if (ReportItem* item = selectedItem()) {
        item->rect.moveTopLeft(topLeft);
        changed();
        loadPanel();
    }
}

void ReportDesigner::resizeSelected(const QSizeF& size)
{
    if (ReportItem* item = selectedItem()) {
        item->rect.setSize(size);
        changed();
        loadPanel();
    }
}

// Removes the selected item, or the whole band when no item is selected. The band stays selected
// after its item is gone, so a second call removes the band with the items it still has.
void ReportDesigner::deleteSelected()
{
    ReportBand* band = selectedBand();
    if (!band)
        return;
    const int i = m_canvas->selectedItem();
    if (i >= 0 && i < band->items.size()) {
        band->items.removeAt(i);
        changed();
        select(m_canvas->selectedBand(), -1);
    } else {
        removeBand(m_canvas->selectedBand());
    }
}

void ReportDesigner::setSelectedText(const QString& text)
{
    if (ReportItem* item = selectedItem()) {
        item->text = text;
        changed();
        loadPanel();
    }
}

void ReportDesigner::setSelectedFont(const ReportFont& font)
{
    if (ReportItem* item = selectedItem()) {
        item->font = font;
        changed();
        loadPanel();
    }
}

void ReportDesigner::setSelectedAlignment(int alignment)
{
    if (ReportItem* item = selectedItem()) {
        item->alignment = alignment;
        changed();
        loadPanel();
    }
}

void ReportDesigner::setSelectedFrame(int frame)
{
    if (ReportItem* item = selectedItem()) {
        // Bits outside the four sides are dropped.
        item->frame = frame & FrameAll;
        changed();
        loadPanel();
    }
}

void ReportDesigner::setSelectedPicture(const QString& picture)
{
    if (ReportItem* item = selectedItem()) {
        item->picture = picture;
        changed();
        loadPanel();
    }
}

// Copies the selection into the panel. With nothing selected a box is only disabled and keeps its
// old values, which applyPanel never writes because it looks up the selection again.
void ReportDesigner::loadPanel()
{
    // Setting a control sends its change signal at once. Without the flag, applyPanel would run
    // after the first value and write the previous selection's remaining values into the new one.
    m_loading = true;
    ReportBand* band = selectedBand();
    m_bandBox->setEnabled(band != nullptr);
    if (band) {
        m_bandType->setText(ReportTemplate::bandTypeName(band->type));
        m_bandHeight->setValue(band->height);
        m_bandDataSet->setValue(band->dataSet);
        m_groupField->setText(band->groupField);
        m_repeat->setChecked(band->repeatOnEveryPage);
        // Repeating applies to column headers only and the group field to group bands only; for
        // other types the values are shown but cannot be edited.
        m_repeat->setEnabled(band->type == ReportBandType::ColumnHeader);
        m_groupField->setEnabled(band->type == ReportBandType::GroupHeader || band->type == ReportBandType::GroupFooter);
    }
    ReportItem* item = selectedItem();
    m_itemBox->setEnabled(item != nullptr);
    if (item) {
        m_kind->setCurrentIndex(int(item->kind));
        m_text->setText(item->text);
        m_itemDataSet->setValue(item->dataSet);
        m_function->setCurrentText(item->function);
        m_function->setEnabled(item->kind == ReportItemKind::Sum);
        m_x->setValue(item->rect.x());
        m_y->setValue(item->rect.y());
        m_w->setValue(item->rect.width());
        m_h->setValue(item->rect.height());
        m_font->setCurrentFont(QFont(item->font.family));
        m_fontSize->setValue(item->font.size);
        m_bold->setChecked(item->font.bold);
        m_italic->setChecked(item->font.italic);
        m_underline->setChecked(item->font.underline);
        const int h = item->alignment & Qt::AlignHorizontal_Mask;
        // Only the horizontal part counts here. Right with vertical centre gives index 2, and
        // anything that is neither centred nor right, such as justified, shows as left.
        m_align->setCurrentIndex(h & Qt::AlignHCenter ? 1 : h & Qt::AlignRight ? 2 : 0);
        // A frame not in the list, such as the left side alone, shows as the first entry, without
        // a frame. applyPanel allows for this.
        const int frameIndex = m_frame->findData(item->frame);
        m_frame->setCurrentIndex(frameIndex >= 0 ? frameIndex : 0);
        m_picture->setText(item->picture);
        m_wrap->setChecked(item->wordWrap);
    }
    m_loading = false;
}

// Writes the whole panel back, not just the control that changed, so a control added to the panel
// must be filled in loadPanel as well, or its stale value would reach the next selected item. The
// panel is not reloaded, which leaves the cursor and the text being typed alone.
void ReportDesigner::applyPanel()
{
    if (m_loading)
        return;
    if (ReportBand* band = selectedBand()) {
        band->height = m_bandHeight->value();
        band->dataSet = m_bandDataSet->value();
        band->groupField = m_groupField->text().trimmed();
        band->repeatOnEveryPage = m_repeat->isChecked();
    }
    if (ReportItem* item = selectedItem()) {
        item->kind = ReportItemKind(m_kind->currentIndex());
        // Kept as typed, with leading and trailing blanks, unlike the group field and the picture.
        item->text = m_text->text();
        item->dataSet = m_itemDataSet->value();
        item->function = m_function->currentText();
        item->rect = QRectF(m_x->value(), m_y->value(), m_w->value(), m_h->value());
        item->font.family = m_font->currentFont().family();
        item->font.size = m_fontSize->value();
        item->font.bold = m_bold->isChecked();
        item->font.italic = m_italic->isChecked();
        item->font.underline = m_underline->isChecked();
        // The list's entries all centre vertically, so an existing vertical flag is saved and put
        // back: choosing right for an item at top left gives top right. Only an item without a
        // vertical flag takes the centring of the list.
        const int vertical = item->alignment & Qt::AlignVertical_Mask;
        item->alignment = m_align->currentData().toInt();
        if (vertical)
            item->alignment = (item->alignment & Qt::AlignHorizontal_Mask) | vertical;
        const int frame = m_frame->currentData().toInt();
        // Here "no frame" can also mean that the item's frame is not in the list. A left side
        // alone therefore survives a change of font, while a listed frame such as all four sides
        // can be switched off.
        if (m_frame->findData(item->frame) >= 0 || frame != FrameNone)
            item->frame = frame;  // a frame set elsewhere stays until another is chosen here
        item->picture = m_picture->text().trimmed();
        item->wordWrap = m_wrap->isChecked();
        // The kind may have just been changed, and the function applies to sums only.
        m_function->setEnabled(item->kind == ReportItemKind::Sum);
    }
    changed();
}

bool ReportDesigner::pageSetup()
{
    // The dialog works on a copy of the layout, so cancelling it leaves the template as it was.
    QPageLayout layout = templ().pageLayout();
    if (!PrintDialogs::pageSetup(layout, this))
        return false;
    templ().setPageLayout(layout);
    // The page width and the margins decide the canvas's width and the place of its items, so it
    // needs a new size and a repaint.
    changed();
    return true;
}

// Shows the template as it stands, unsaved edits included, since the designer works on the
// report's own.
void ReportDesigner::preview()
{
    if (m_report)
        m_report->showPreview(this);
}

void ReportDesigner::keyPressEvent(QKeyEvent* event)
{
    // Delete removes the selection only while the canvas has the focus, so pressing it in a panel
    // control cannot remove an item or a band. All other keys go on to Form.
    if (event->key() == Qt::Key_Delete && focusWidget() == m_canvas) {
        deleteSelected();
        return;
    }
    Form::keyPressEvent(event);
}
