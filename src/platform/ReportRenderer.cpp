#include "ReportRenderer.h"

#include "NumberFormat.h"
#include "Query.h"

#include <QDateTime>
#include <QRegularExpression>

namespace ReportRenderer {
namespace {

const QString pagesMark = QStringLiteral("\x01PAGES\x01");

// Where the values of a band come from.
struct Context {
    int dataSet = 1;    // the band's dataset
    int row = -1;       // its row; -1: the dataset's current row
    int scopeSet = 0;   // sums over rows [from, to] of this dataset; other datasets sum all rows
    int from = 0;
    int to = -1;
    int page = 0;       // 1-based
    int line = 0;       // number of the row within its section
};

// A value as printed, with its number when it is one.
struct Value {
    QString text;
    bool numeric = false;
    double number = 0;
};

class Evaluator {
public:
    explicit Evaluator(const ReportData& data) : m_data(data) {}

    Query* set(int n) const
    {
        Query* q = m_data.dataSet(n);
        return q && q->isActive() ? q : nullptr;
    }

    int rowOf(int n, const Context& ctx) const
    {
        Query* q = set(n);
        if (!q || q->isEmpty())
            return -1;
        if (n == ctx.dataSet && ctx.row >= 0)
            return std::min(ctx.row, q->recordCount() - 1);
        return std::max(0, q->row());
    }

    // Splits "dsN.field", an alias or a plain field name into dataset and field.
    bool fieldRef(const QString& name, int defaultSet, int& n, QString& field) const
    {
        static const QRegularExpression qualified(QStringLiteral("^ds([1-4])\\.(.+)$"), QRegularExpression::CaseInsensitiveOption);
        const auto match = qualified.match(name);
        if (match.hasMatch()) {
            n = match.captured(1).toInt();
            field = match.captured(2).trimmed();
            return true;
        }
        if (m_data.resolveAlias(name, n, field))
            return true;
        n = defaultSet;
        field = name;
        Query* q = set(n);
        return q && q->hasField(field);
    }

    Value fieldValue(int n, const QString& field, const Context& ctx, const QString& picture) const
    {
        Query* q = set(n);
        const int column = q ? q->fieldIndex(field) : -1;
        const int row = rowOf(n, ctx);
        if (column < 0 || row < 0)
            return {};
        return format(q->valueAt(row, column), picture);
    }

    Value aggregate(const QString& function, int n, const QString& field, const Context& ctx, const QString& picture) const
    {
        Query* q = set(n);
        int from = 0;
        int to = q ? q->recordCount() - 1 : -1;
        if (n == ctx.scopeSet) {
            from = ctx.from;
            to = ctx.to;
        }
        if (function.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0) {
            const double count = std::max(0, to - from + 1);
            return format(QVariant(count), QString());
        }
        const int column = q ? q->fieldIndex(field) : -1;
        double sum = 0;
        for (int r = from; column >= 0 && r <= to; ++r) {
            const QVariant v = q->valueAt(r, column);
            sum += v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble() : v.toDouble();
        }
        return format(QVariant(roundHalfAway(sum, 10)), picture);
    }

    static Value format(const QVariant& v, const QString& picture)
    {
        Value out;
        if (v.isNull())
            return out;
        bool ok = Query::isNumeric(v);
        double number = ok ? v.toDouble() : 0;
        if (!ok && !picture.isEmpty() && v.typeId() == QMetaType::QString && !v.toString().trimmed().isEmpty())
            number = v.toString().trimmed().toDouble(&ok);
        if (ok) {
            out.numeric = true;
            out.number = number;
            out.text = picture.isEmpty() ? Query::valueToString(v.typeId() == QMetaType::QString ? QVariant(number) : v)
                                         : formatFloat(picture, number);
            return out;
        }
        out.text = Query::valueToString(v);
        return out;
    }

    // One "[...]" of a text item.
    Value token(const QString& expr, const Context& ctx, const QString& picture) const
    {
        const QString e = expr.trimmed();
        if (e == QLatin1String("PAGE"))
            return {QString::number(ctx.page), true, double(ctx.page)};
        if (e == QLatin1String("PAGES"))
            return {pagesMark};
        if (e == QLatin1String("DATE"))
            return {QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))};
        if (e == QLatin1String("TIME"))
            return {QTime::currentTime().toString(QStringLiteral("hh:mm"))};
        if (e == QLatin1String("LINE"))
            return {QString::number(ctx.line), true, double(ctx.line)};
        static const QRegularExpression call(QStringLiteral("^(SUM|COUNT)\\s*\\((.*)\\)$"), QRegularExpression::CaseInsensitiveOption);
        const auto match = call.match(e);
        if (match.hasMatch()) {
            int n = 0;
            QString field;
            fieldRef(match.captured(2).trimmed(), std::max(1, ctx.dataSet), n, field);
            return aggregate(match.captured(1), n, field, ctx, picture);
        }
        if (m_data.hasVariable(e))
            return {m_data.variable(e)};
        int n = 0;
        QString field;
        if (fieldRef(e, std::max(1, ctx.dataSet), n, field))
            return fieldValue(n, field, ctx, picture);
        return {};
    }

    Value text(const QString& text, const Context& ctx, const QString& picture) const
    {
        Value out;
        int single = 0;  // a text that is exactly one expression keeps its number
        QString result;
        int pos = 0;
        while (pos < text.size()) {
            const int open = int(text.indexOf(QLatin1Char('['), pos));
            const int close = open < 0 ? -1 : int(text.indexOf(QLatin1Char(']'), open + 1));
            if (open < 0 || close < 0) {
                result += text.mid(pos);
                break;
            }
            result += text.mid(pos, open - pos);
            const Value v = token(text.mid(open + 1, close - open - 1), ctx, picture);
            result += v.text;
            if (open == 0 && close == text.size() - 1 && v.numeric) {
                single = 1;
                out.number = v.number;
            }
            pos = close + 1;
        }
        out.text = result;
        out.numeric = single == 1;
        return out;
    }

    Value item(const ReportItem& it, const Context& ctx) const
    {
        const int defaultSet = it.dataSet > 0 ? it.dataSet : std::max(1, ctx.dataSet);
        switch (it.kind) {
        case ReportItemKind::Text:
            return text(it.text, ctx, it.picture);
        case ReportItemKind::Variable:
            return {m_data.variable(it.text.trimmed())};
        case ReportItemKind::Field: {
            int n = 0;
            QString field;
            fieldRef(it.text.trimmed(), defaultSet, n, field);
            return fieldValue(n, field, ctx, it.picture);
        }
        case ReportItemKind::Sum: {
            int n = 0;
            QString field;
            fieldRef(it.text.trimmed(), defaultSet, n, field);
            return aggregate(it.function, n, field, ctx, it.picture);
        }
        }
        return {};
    }

private:
    const ReportData& m_data;
};

class Layout {
public:
    Layout(const ReportTemplate& templ, const ReportData& data) : m_t(templ), m_eval(data)
    {
        m_out.layout = templ.pageLayout();
        m_pageHeight = templ.pageSizeMM().height();
    }

    PreparedReport run()
    {
        if (m_t.isEmpty())
            return m_out;
        const ReportBand* title = find(ReportBandType::Title);
        m_pageHeader = find(ReportBandType::PageHeader);
        m_pageFooter = find(ReportBandType::PageFooter);

        startPage(title);
        for (int i = 0; i < m_t.bands.size(); ++i)
            if (m_t.bands.at(i).type == ReportBandType::Detail)
                section(i);
        for (int i = 0; i < m_t.bands.size(); ++i) {
            const ReportBand& b = m_t.bands.at(i);
            if (b.type == ReportBandType::Summary && b.dataSet == 0) {
                Context ctx;
                ctx.dataSet = 1;
                ensure(b.height);
                place(i, ctx);
            }
        }
        endPage();

        const QString total = QString::number(m_out.pageCount());
        for (ReportPage& page : m_out.pages)
            for (ReportOp& op : page.ops)
                if (op.text.contains(pagesMark))
                    op.text.replace(pagesMark, total);
        return m_out;
    }

private:
    const ReportBand* find(ReportBandType type) const
    {
        for (const ReportBand& b : m_t.bands)
            if (b.type == type)
                return &b;
        return nullptr;
    }

    int indexOf(ReportBandType type, int dataSet) const
    {
        for (int i = 0; i < m_t.bands.size(); ++i)
            if (m_t.bands.at(i).type == type && m_t.bands.at(i).dataSet == dataSet)
                return i;
        return -1;
    }

    double bottom() const
    {
        return m_pageHeight - m_t.margins.bottom() - (m_pageFooter ? m_pageFooter->height : 0);
    }

    void startPage(const ReportBand* title = nullptr)
    {
        m_out.pages.append(ReportPage());
        m_y = m_t.margins.top();
        m_pageFrom.fill(-1);
        m_pageTo.fill(-2);
        Context ctx;
        if (title)
            place(int(title - m_t.bands.data()), ctx);
        if (m_pageHeader)
            place(int(m_pageHeader - m_t.bands.data()), ctx);
        if (m_columnHeader >= 0 && m_t.bands.at(m_columnHeader).repeatOnEveryPage) {
            Context c;
            c.dataSet = m_t.bands.at(m_columnHeader).dataSet;
            place(m_columnHeader, c);
        }
        m_pageTop = m_y;
    }

    void endPage()
    {
        if (!m_pageFooter)
            return;
        Context ctx;
        ctx.dataSet = std::max(1, m_pageFooter->dataSet);
        ctx.scopeSet = ctx.dataSet;
        ctx.from = m_pageFrom[ctx.dataSet];
        ctx.to = m_pageTo[ctx.dataSet];
        m_y = m_pageHeight - m_t.margins.bottom() - m_pageFooter->height;
        place(int(m_pageFooter - m_t.bands.data()), ctx);
    }

    // Starts a new page when a band of this height does not fit on the rest of this one.
    void ensure(double height)
    {
        if (m_y + height > bottom() + 1e-6 && m_y > m_pageTop + 1e-6) {
            endPage();
            startPage();
        }
    }

    void section(int detailIndex)
    {
        const ReportBand& detail = m_t.bands.at(detailIndex);
        const int n = detail.dataSet;
        Query* q = m_eval.set(n);
        const int rows = q ? q->recordCount() : 0;
        const int header = indexOf(ReportBandType::ColumnHeader, n);
        const int groupHeader = indexOf(ReportBandType::GroupHeader, n);
        const int groupFooter = indexOf(ReportBandType::GroupFooter, n);
        const int summary = indexOf(ReportBandType::Summary, n);
        QString groupField;
        if (groupHeader >= 0)
            groupField = m_t.bands.at(groupHeader).groupField;
        if (groupField.isEmpty() && groupFooter >= 0)
            groupField = m_t.bands.at(groupFooter).groupField;
        const int groupColumn = q && !groupField.isEmpty() ? q->fieldIndex(groupField.trimmed()) : -1;
        const auto groupKey = [&](int r) { return Query::valueToString(q->valueAt(r, groupColumn)); };

        Context base;
        base.dataSet = n;
        if (header >= 0) {
            ensure(m_t.bands.at(header).height + (rows > 0 ? detail.height : 0));
            place(header, base);
            m_columnHeader = header;
        }
        int groupStart = 0;
        for (int r = 0; r < rows; ++r) {
            if (groupColumn >= 0 && (r == 0 || groupKey(r) != groupKey(r - 1))) {
                if (r > 0 && groupFooter >= 0)
                    placeGroup(groupFooter, n, groupStart, r - 1, r - 1);
                groupStart = r;
                if (groupHeader >= 0) {
                    int end = r;
                    while (end + 1 < rows && groupKey(end + 1) == groupKey(r))
                        ++end;
                    ensure(m_t.bands.at(groupHeader).height + detail.height);
                    placeGroup(groupHeader, n, r, end, r);
                }
            }
            ensure(detail.height);
            Context ctx = base;
            ctx.row = r;
            ctx.line = r + 1;
            place(detailIndex, ctx);
            if (m_pageFrom[n] < 0)
                m_pageFrom[n] = r;
            m_pageTo[n] = r;
        }
        if (rows > 0 && groupColumn >= 0 && groupFooter >= 0)
            placeGroup(groupFooter, n, groupStart, rows - 1, rows - 1);
        m_columnHeader = -1;
        if (summary >= 0) {
            Context ctx = base;
            ctx.scopeSet = n;
            ctx.from = 0;
            ctx.to = rows - 1;
            ensure(m_t.bands.at(summary).height);
            place(summary, ctx);
        }
    }

    void placeGroup(int band, int n, int from, int to, int row)
    {
        Context ctx;
        ctx.dataSet = n;
        ctx.row = row;
        ctx.scopeSet = n;
        ctx.from = from;
        ctx.to = to;
        ensure(m_t.bands.at(band).height);
        place(band, ctx);
    }

    void place(int bandIndex, Context ctx)
    {
        const ReportBand& band = m_t.bands.at(bandIndex);
        ctx.page = int(m_out.pages.size());
        if (ctx.dataSet <= 0)
            ctx.dataSet = std::max(1, band.dataSet);
        ++m_serial;
        ReportPage& page = m_out.pages.last();
        for (const ReportItem& it : band.items) {
            const Value v = m_eval.item(it, ctx);
            ReportOp op;
            op.rect = it.rect.translated(m_t.margins.left(), m_y);
            op.text = v.text;
            op.font = it.font;
            op.alignment = it.alignment;
            op.frame = it.frame;
            op.frameWidth = it.frameWidth;
            op.wordWrap = it.wordWrap;
            op.numeric = v.numeric;
            op.number = v.number;
            op.picture = it.picture;
            op.band = band.type;
            op.bandIndex = bandIndex;
            op.bandSerial = m_serial;
            page.ops.append(op);
        }
        m_y += band.height;
    }

    const ReportTemplate& m_t;
    Evaluator m_eval;
    PreparedReport m_out;
    const ReportBand* m_pageHeader = nullptr;
    const ReportBand* m_pageFooter = nullptr;
    double m_pageHeight = 297;
    double m_y = 0;
    double m_pageTop = 0;
    int m_columnHeader = -1;  // the column header to repeat on a new page, while its rows print
    int m_serial = 0;
    std::array<int, 5> m_pageFrom{};  // rows of each dataset printed on the current page
    std::array<int, 5> m_pageTo{};
};

} // namespace

PreparedReport prepare(const ReportTemplate& templ, const ReportData& data)
{
    return Layout(templ, data).run();
}

QString evaluate(const QString& text, const ReportData& data, int dataSet, int row)
{
    Context ctx;
    ctx.dataSet = dataSet;
    ctx.row = row;
    ctx.page = 1;
    ctx.line = row + 1;
    return Evaluator(data).text(text, ctx, QString()).text;
}

} // namespace ReportRenderer
