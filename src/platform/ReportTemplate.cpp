/*
 * Holds a page description with its bands and items and turns it into versioned JSON and back.
 * Saving walks bands and items into nested objects, leaving out several values that the reader
 * fills in by default; loading parses the text, checks format and version, then rebuilds
 * everything in a temporary template that replaces the current one only at the end. The same name
 * tables serve both directions, so written and accepted words stay in step. The remaining methods
 * work on the public members directly: page geometry in millimetres, band lookup and creation, and
 * conversion to Qt fonts.
 */
#include "ReportTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
const char* const formatName = "lanchuan-report";
// fromJson refuses any higher number, so raising this makes new files unreadable to builds that
// still have the lower one.
constexpr int formatVersion = 1;

struct Named {
    const char* name;
    int value;
};

// These words are the stored format: renaming one makes existing files fail with an unknown band
// type. The order of the rows is free, since lookups compare values and names.
const Named bandTypes[] = {
    {"title", int(ReportBandType::Title)},
    {"pageHeader", int(ReportBandType::PageHeader)},
    {"columnHeader", int(ReportBandType::ColumnHeader)},
    {"groupHeader", int(ReportBandType::GroupHeader)},
    {"detail", int(ReportBandType::Detail)},
    {"groupFooter", int(ReportBandType::GroupFooter)},
    {"summary", int(ReportBandType::Summary)},
    {"pageFooter", int(ReportBandType::PageFooter)},
};

const Named itemKinds[] = {
    {"text", int(ReportItemKind::Text)},
    {"field", int(ReportItemKind::Field)},
    {"variable", int(ReportItemKind::Variable)},
    {"sum", int(ReportItemKind::Sum)},
};

template <size_t N>
QString nameOf(const Named (&table)[N], int value)
{
    for (const Named& n : table)
        if (n.value == value)
            return QString::fromLatin1(n.name);
    return {};
}

template <size_t N>
int valueOf(const Named (&table)[N], const QString& name)
{
    for (const Named& n : table)
        if (name == QLatin1String(n.name))
            return n.value;
    // Cannot clash with a real entry, because the enum values start at 0; fromJson tests for a
    // negative result.
    return -1;
}

// Files come from anywhere: every number is kept within sensible bounds.
double bounded(const QJsonValue& v, double fallback, double low, double high)
{
    // No conversion is tried: a string such as "12" gives the fallback, not 12.
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    // The finite test comes first because std::clamp would hand a NaN back unchanged. With limits
    // 0 and 100, 150 becomes 100 and -3 becomes 0.
    return std::isfinite(d) ? std::clamp(d, low, high) : fallback;
}

QJsonObject fontToJson(const ReportFont& f)
{
    // Family and size are always written, the style flags only when set; a missing flag reads back
    // as false.
    QJsonObject o{{"family", f.family}, {"size", f.size}};
    if (f.bold)
        o.insert("bold", true);
    if (f.italic)
        o.insert("italic", true);
    if (f.underline)
        o.insert("underline", true);
    return o;
}

ReportFont fontFromJson(const QJsonObject& o)
{
    ReportFont f;
    // An absent or empty family keeps the default one that ReportFont starts with.
    if (o.value("family").isString() && !o.value("family").toString().isEmpty())
        f.family = o.value("family").toString().left(100);
    f.size = bounded(o.value("size"), f.size, 1, 200);
    f.bold = o.value("bold").toBool();
    f.italic = o.value("italic").toBool();
    f.underline = o.value("underline").toBool();
    return f;
}
} // namespace

ReportTemplate::ReportTemplate() = default;

QSizeF ReportTemplate::pageSizeMM() const
{
    const QSizeF size = QPageSize(pageSize).size(QPageSize::Millimeter);
    // Landscape swaps the sides: A4, 210 x 297, becomes 297 x 210.
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

double ReportTemplate::printableWidth() const
{
    // Uses the oriented width, so A4 with 10 mm margins gives 190 upright and 277 in landscape.
    return pageSizeMM().width() - margins.left() - margins.right();
}

QPageLayout ReportTemplate::pageLayout() const
{
    return QPageLayout(QPageSize(pageSize), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void ReportTemplate::setPageLayout(const QPageLayout& layout)
{
    pageSize = layout.pageSize().id();
    // Only the size's id is kept, not its dimensions, so a custom paper could not be restored and
    // becomes A4. The template's margins are left as they are.
    if (pageSize == QPageSize::Custom)
        pageSize = QPageSize::A4;
    orientation = layout.orientation();
}

void ReportTemplate::clear()
{
    *this = ReportTemplate();
}

ReportBand* ReportTemplate::band(ReportBandType type, int dataSet)
{
    // A negative dataSet matches every dataset. The pointer returned leads into the vector, so
    // adding or removing bands can invalidate it.
    for (ReportBand& b : bands)
        if (b.type == type && (dataSet < 0 || b.dataSet == dataSet))
            return &b;
    return nullptr;
}

ReportBand& ReportTemplate::addBand(ReportBandType type, double height, int dataSet)
{
    ReportBand b;
    b.type = type;
    b.height = height;
    b.dataSet = dataSet;
    bands.push_back(b);
    // The reference is to the stored copy, not to b, and holds only until the vector changes
    // again.
    return bands.last();
}

QString ReportTemplate::bandTypeName(ReportBandType type)
{
    switch (type) {
    case ReportBandType::Title: return QStringLiteral("报表标题");
    case ReportBandType::PageHeader: return QStringLiteral("页头");
    case ReportBandType::ColumnHeader: return QStringLiteral("栏头");
    case ReportBandType::GroupHeader: return QStringLiteral("分组头");
    case ReportBandType::Detail: return QStringLiteral("明细数据");
    case ReportBandType::GroupFooter: return QStringLiteral("分组尾");
    case ReportBandType::Summary: return QStringLiteral("合计");
    case ReportBandType::PageFooter: return QStringLiteral("页脚");
    }
    return {};
}

QFont ReportTemplate::qfont(const ReportFont& font)
{
    QFont f(font.family);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

QJsonObject ReportTemplate::toJson() const
{
    QJsonArray bandArray;
    for (const ReportBand& b : bands) {
        QJsonArray items;
        for (const ReportItem& it : b.items) {
            QJsonObject o{{"kind", nameOf(itemKinds, int(it.kind))},
                          {"text", it.text},
                          {"x", it.rect.x()},
                          {"y", it.rect.y()},
                          {"w", it.rect.width()},
                          {"h", it.rect.height()},
                          {"font", fontToJson(it.font)},
                          {"align", it.alignment}};
            // 0 means the band's dataset and is also what the reader assumes when the key is
            // missing.
            if (it.dataSet != 0)
                o.insert("dataSet", it.dataSet);
            if (it.kind == ReportItemKind::Sum)
                o.insert("function", it.function);
            // The width travels only with a frame; an unframed item reads back with the default
            // 0.2.
            if (it.frame != FrameNone) {
                o.insert("frame", it.frame);
                o.insert("frameWidth", it.frameWidth);
            }
            if (!it.picture.isEmpty())
                o.insert("picture", it.picture);
            if (!it.displayValues.isEmpty())
                o.insert("displayValues", it.displayValues);
            if (it.wordWrap)
                o.insert("wordWrap", true);
            items.append(o);
        }
        QJsonObject o{{"type", nameOf(bandTypes, int(b.type))}, {"height", b.height}, {"dataSet", b.dataSet}, {"items", items}};
        if (!b.groupField.isEmpty())
            o.insert("groupField", b.groupField);
        // Other band types read back as true, the reader's default.
        if (b.type == ReportBandType::ColumnHeader)
            o.insert("repeat", b.repeatOnEveryPage);
        bandArray.append(o);
    }
    QJsonObject json{{"format", QString::fromLatin1(formatName)},
                       {"version", formatVersion},
                       {"page",
                        QJsonObject{{"size", QPageSize(pageSize).key()},
                                    {"landscape", orientation == QPageLayout::Landscape},
                                    {"margins", QJsonArray{margins.left(), margins.top(), margins.right(), margins.bottom()}}}},
                       {"bands", bandArray}};
    // The presence of the key carries the flag: an empty array still means that variables were
    // declared, while no key means they were not.
    if (variablesDeclared)
        json.insert("variables", QJsonArray::fromStringList(variables));
    return json;
}

bool ReportTemplate::fromJson(const QJsonObject& json, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (json.value("format").toString() != QLatin1String(formatName))
        return fail(QStringLiteral("不是报表模板"));
    // Older versions pass, as does a missing one, which reads as 0.
    if (json.value("version").toInt() > formatVersion)
        return fail(QStringLiteral("报表模板的版本太新"));

    // Filled separately so that any failure below leaves the current template untouched.
    ReportTemplate t;
    const QJsonObject page = json.value("page").toObject();
    const QString sizeKey = page.value("size").toString();
    for (int id = 0; id < int(QPageSize::LastPageSize); ++id) {
        if (QPageSize(QPageSize::PageSizeId(id)).key() == sizeKey) {
            t.pageSize = QPageSize::PageSizeId(id);
            break;
        }
    }
    t.orientation = page.value("landscape").toBool() ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QJsonArray m = page.value("margins").toArray();
    // The order is left, top, right, bottom, as toJson writes it. Any other count keeps the
    // default margins.
    if (m.size() == 4)
        t.margins = QMarginsF(bounded(m[0], 10, 0, 100), bounded(m[1], 10, 0, 100), bounded(m[2], 10, 0, 100),
                              bounded(m[3], 10, 0, 100));

    t.variablesDeclared = json.contains(QLatin1String("variables"));
    const QJsonArray declared = json.value("variables").toArray();
    // Exactly 1000 is accepted; more refuses the whole template instead of cutting the list. The
    // band and item limits below work the same way.
    if (declared.size() > 1000)
        return fail(QStringLiteral("报表模板的变量太多"));
    // Entries that are not strings or are blank are skipped without an error; duplicates stay.
    for (const QJsonValue& v : declared)
        if (v.isString() && !v.toString().trimmed().isEmpty())
            t.variables << v.toString().trimmed().left(100);

    const QJsonArray bandArray = json.value("bands").toArray();
    if (bandArray.size() > 1000)
        return fail(QStringLiteral("报表模板的栏目太多"));
    for (const QJsonValue& bv : bandArray) {
        const QJsonObject bo = bv.toObject();
        const int type = valueOf(bandTypes, bo.value("type").toString());
        if (type < 0)
            return fail(QStringLiteral("未知的栏目类型：%1").arg(bo.value("type").toString()));
        ReportBand b;
        b.type = ReportBandType(type);
        b.height = bounded(bo.value("height"), 6, 0, 1000);
        // Clamped, then truncated: 9 gives 4, 2.7 gives 2, and a missing value gives dataset 1.
        b.dataSet = int(bounded(bo.value("dataSet"), 1, 0, 4));
        b.groupField = bo.value("groupField").toString().left(100);
        b.repeatOnEveryPage = bo.value("repeat").toBool(true);
        const QJsonArray items = bo.value("items").toArray();
        if (items.size() > 10000)
            return fail(QStringLiteral("报表模板的项目太多"));
        for (const QJsonValue& iv : items) {
            const QJsonObject io = iv.toObject();
            const int kind = valueOf(itemKinds, io.value("kind").toString());
            if (kind < 0)
                return fail(QStringLiteral("未知的项目类型：%1").arg(io.value("kind").toString()));
            ReportItem it;
            it.kind = ReportItemKind(kind);
            it.text = io.value("text").toString();
            it.dataSet = int(bounded(io.value("dataSet"), 0, 0, 4));
            const QString function = io.value("function").toString().toUpper();
            // Case does not matter for COUNT; everything else, including a missing function,
            // becomes SUM.
            it.function = function == QLatin1String("COUNT") ? function : QStringLiteral("SUM");
            // Positions may be negative, sizes may not.
            it.rect = QRectF(bounded(io.value("x"), 0, -1000, 1000), bounded(io.value("y"), 0, -1000, 1000),
                             bounded(io.value("w"), 10, 0, 2000), bounded(io.value("h"), 5, 0, 2000));
            it.font = fontFromJson(io.value("font").toObject());
            it.alignment = io.value("align").toInt(int(Qt::AlignLeft | Qt::AlignVCenter));
            // The mask drops bits that are no frame side: 19 becomes 3, left and top.
            it.frame = io.value("frame").toInt(FrameNone) & FrameAll;
            it.frameWidth = bounded(io.value("frameWidth"), 0.2, 0, 5);
            it.picture = io.value("picture").toString().left(50);
            it.displayValues = io.value("displayValues").toString().left(50);
            it.wordWrap = io.value("wordWrap").toBool();
            b.items.push_back(it);
        }
        t.bands.push_back(b);
    }
    *this = t;
    return true;
}

QByteArray ReportTemplate::save() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
}

bool ReportTemplate::load(const QByteArray& data, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    // A valid document whose root is an array parses without error, hence the second test.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("不是报表模板");
        return false;
    }
    return fromJson(doc.object(), error);
}
