/*
 * Paints a car report in two passes. BuildDocument turns the report into a flat list of items,
 * each with a height for page breaking and closures that draw it. PaintCarReport then hands only
 * the heights to PaginateReport and paints every item at its placement. Coordinates are points on
 * an A4 page 595 wide, and the painter is scaled to the device, so the same layout serves a
 * printer or a PDF. Each table becomes a header item kept with its first row, plus one item per
 * row that can redraw the header when that row opens a page. The closures refer into the report,
 * so the items must be painted while the report lives.
 */
#include "report_document.h"

#include "analysis/chart_painter.h"
#include "analysis/monthly_analysis.h"
#include "analysis/trend_chart_layout.h"
#include "report_pages.h"
#include "text/text_helpers.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// The page in points: A4 less the margins, the footer below the content.
constexpr double kPageWidth = 595.0;
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 42.0;
constexpr double kFooter = 30.0;
// Leaves 511 points across for content.
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
// 842 less two margins and the footer leaves 728 points for items on each page.
constexpr double kContentHeight = kPageHeight - 2 * kMargin - kFooter;
constexpr double kRowHeight = 15.0;
constexpr double kChartHeight = 250.0;
// Progress is reported every 100 items, so a stop request is seen within 100 items.
constexpr int kProgressStep = 100;

QFont ReportFont(int size, bool bold = false) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(size); // in points: the painter is scaled to them
    font.setBold(bold);
    return font;
}

// One item of the document: its height and how it is painted in its rectangle.
struct DocumentItem {
    // This is all PaginateReport sees of the item: its height, table id, header height and
    // keep-with-next flag.
    ReportItem Layout;
    std::function<void(QPainter&, const QRectF&)> Paint;
    std::function<void(QPainter&, const QRectF&)> PaintHeader; // a table row's header
};

// Draws one table row: a shaded band when it is the header, a grey rule along the bottom, then the
// cells from left to right. Each cell is inset 3 points a side and cut with an ellipsis when too
// long. Cells beyond the given widths are not drawn.
void PaintRow(QPainter& p, const QRectF& rect, const QStringList& cells,
              const std::vector<double>& widths, bool header) {
    if (header)
        p.fillRect(rect, QColor(220, 228, 240));
    p.setPen(QColor(180, 180, 180));
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    p.setPen(header ? QColor(0, 0, 160) : Qt::black);
    p.setFont(ReportFont(8, header));
    double x = rect.left();
    for (int c = 0; c < cells.size() && c < static_cast<int>(widths.size()); ++c) {
        const QRectF cell(x + 3, rect.top(), widths[c] - 6, rect.height());
        const QString text =
            p.fontMetrics().elidedText(cells[c], Qt::ElideRight, int(cell.width()));
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, text);
        x += widths[c];
    }
}

class DocumentBuilder {
public:
    std::vector<DocumentItem> Items;

    void Heading(const QString& text, int size, double height) {
        // An item in no table that is kept with the next item, so a heading never ends a page.
        Items.push_back({{height, -1, 0, true},
                         [text, size](QPainter& p, const QRectF& r) {
                             p.setFont(ReportFont(size, true));
                             p.setPen(QColor(0, 0, 160));
                             p.drawText(r, Qt::AlignLeft | Qt::AlignBottom, text);
                         },
                         {}});
    }

    void Block(double height, std::function<void(QPainter&, const QRectF&)> paint) {
        // A plain block: not part of a table and free to end a page.
        Items.push_back({{height, -1, 0, false}, std::move(paint), {}});
    }

    void Table(const QStringList& headers, const std::vector<QStringList>& rows,
               const std::vector<double>& widths) {
        // Each table gets its own id, so PaginateReport can tell a row of this table from a row of
        // the next one.
        const int table = m_tables++;
        const auto header = [headers, widths](QPainter& p, const QRectF& r) {
            PaintRow(p, r, headers, widths, true);
        };
        // The header row is kept with the next item, so it never sits alone at the foot of a page.
        // Its table id lets the first row see that it follows its own header.
        Items.push_back({{kRowHeight, table, kRowHeight, true}, header, {}});
        for (const QStringList& row : rows)
            Items.push_back({{kRowHeight, table, kRowHeight, false},
                             [row, widths](QPainter& p, const QRectF& r) {
                                 PaintRow(p, r, row, widths, false);
                             },
                             header});
    }

private:
    int m_tables = 0;
};

std::vector<double> EvenWidths(int columns) {
    // Equal shares of the content width: five columns get 102.2 points each.
    return std::vector<double>(columns, kContentWidth / columns);
}

// Each column as wide as its header and its widest cell, the last one
// taking the room left; all narrowed alike when they do not fit.
std::vector<double> FittedWidths(const QStringList& headers, const std::vector<QStringList>& rows) {
    const QFontMetricsF header(ReportFont(8, true));
    const QFontMetricsF body(ReportFont(8));
    constexpr double kPadding = 8; // the cell's margins and a little air
    std::vector<double> widths;
    double sum = 0;
    for (int c = 0; c < headers.size(); ++c) {
        double width = header.horizontalAdvance(headers[c]);
        for (const QStringList& row : rows)
            if (c < row.size())
                width = std::max(width, body.horizontalAdvance(row[c]));
        widths.push_back(width + kPadding);
        sum += widths.back();
    }
    // No headers means no columns.
    if (widths.empty())
        return widths;
    // When the columns are too wide, every width is scaled by the same factor: a sum of 600
    // becomes 511, with each column at about 0.85 of its size. When they are narrower, the last
    // column takes the spare room: a sum of 400 gives it 111 more.
    if (sum > kContentWidth) {
        for (double& width : widths)
            width *= kContentWidth / sum;
    } else {
        widths.back() += kContentWidth - sum;
    }
    return widths;
}

// Pairs the profile and purchase fields two to a row, matching the four-column table built below.
std::vector<QStringList> ProfileRows(const CarReport& report) {
    const CARPROPERTY& c = report.Profile;
    const PURCHASEINFO& b = report.Purchase;
    std::vector<QStringList> rows = {
        {QStringLiteral("车辆名称"), report.CarName, QStringLiteral("购买日期"), b.BuyDateText},
        {QStringLiteral("厂商"), c.Manufacture, QStringLiteral("购买里程"), b.BuyMilesText},
        {QStringLiteral("车辆型号"), c.CarType, QStringLiteral("购车价格"), b.CarPriceText},
        {QStringLiteral("车架号"), c.VIN, QStringLiteral("购置税"), b.CarTaxText},
        {QStringLiteral("发动机编号"), c.MotorID, QStringLiteral("上牌费用"), b.CarLicenseText},
        {QStringLiteral("车牌号"), c.CarNo, QStringLiteral("保险金额"), b.InsuAmountText},
        {QStringLiteral("车身颜色"), c.BodyColor, QStringLiteral("保险公司"), b.InsuCompany},
        {QStringLiteral("燃油类型"), c.FuelType, QStringLiteral("贷款银行"), b.LoanBank},
        {QStringLiteral("排量"), c.Emission, QStringLiteral("贷款金额"), b.LoanAmountText},
        {QStringLiteral("油箱容积"), c.FuelVolumeText, QStringLiteral("当前里程"), c.CurMilesText},
    };
    // The energy type and battery capacity row appears only for cars that charge a battery.
    if (ChargesBattery(report.Energy))
        rows.push_back({QStringLiteral("能源类型"), EnergyTypeText(report.Energy),
                        QStringLiteral("电池容量(kWh)"), c.BatteryKWhText});
    return rows;
}

std::vector<DocumentItem> BuildDocument(const CarReport& report) {
    DocumentBuilder doc;
    // Title block: the car name at the top of its 44 points, with the span and the making date at
    // the bottom.
    doc.Block(44, [&report](QPainter& p, const QRectF& r) {
        p.setFont(ReportFont(18, true));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("爱车费用报告：%1").arg(report.CarName));
        p.setFont(ReportFont(9));
        p.drawText(r, Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("统计范围：%1　　制表日期：%2")
                       .arg(report.Span.Text(),
                            report.Made.date().toString(QStringLiteral("yyyy/MM/dd"))));
    });
    // Added only when there is a picture. The picture is scaled into the 170-point box less 10,
    // keeping its aspect, and drawn 5 points down.
    if (!report.Profile.Picture.isNull())
        doc.Block(170, [&report](QPainter& p, const QRectF& r) {
            const QSizeF size = QSizeF(report.Profile.Picture.size())
                                    .scaled(r.size() - QSizeF(0, 10), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft() + QPointF(0, 5), size), report.Profile.Picture);
        });
    doc.Heading(QStringLiteral("车辆档案与购入信息"), 12, 26);
    // The label columns take 0.8 of a quarter and the content columns 1.2, about 102.2 and 153.3
    // points, which add up to the full 511.
    const double quarter = kContentWidth / 4;
    doc.Table({QStringLiteral("项目"), QStringLiteral("内容"), QStringLiteral("项目"),
               QStringLiteral("内容")},
              ProfileRows(report), {quarter * 0.8, quarter * 1.2, quarter * 0.8, quarter * 1.2});

    // A span with a year gets that year's cost title; a zero year, meaning the whole span, gets
    // the basic title.
    doc.Heading(report.Span.Year ? QStringLiteral("%1 费用统计").arg(report.Span.Text())
                                 : QStringLiteral("基本信息"),
                12, 26);
    doc.Table({QStringLiteral("统计类别"), QStringLiteral("统计信息")}, report.Summary,
              {kContentWidth * 0.4, kContentWidth * 0.6});

    doc.Heading(QStringLiteral("年度对比"), 12, 26);
    // As few tables as hold at most six figures each, each repeating the
    // year, so every column keeps a width its figures fit.
    constexpr qsizetype kFiguresPerTable = 6;
    const QStringList headers = YearTableHeaders(report.Energy);
    const qsizetype figures = headers.size() - 1;
    // Counts the tables needed, then the figures per table, spread evenly. Thirteen figures need 3
    // tables of 5, covering columns 1-5, 6-10 and 11-13 rather than 6, 6 and 1.
    const qsizetype tables = (figures + kFiguresPerTable - 1) / kFiguresPerTable;
    const qsizetype perTable = (figures + tables - 1) / tables;
    std::vector<QStringList> texts;
    for (const YearRow& year : report.Years)
        texts.push_back(YearRowTexts(year, report.Energy));
    for (qsizetype from = 1; from < headers.size(); from += perTable) {
        // A 10-point empty block separates consecutive year tables.
        if (from > 1)
            doc.Block(10, [](QPainter&, const QRectF&) {});
        std::vector<QStringList> rows;
        for (const QStringList& row : texts)
            rows.push_back(QStringList{row[0]} + row.mid(from, perTable));
        const QStringList part = QStringList{headers[0]} + headers.mid(from, perTable);
        doc.Table(part, rows, EvenWidths(static_cast<int>(part.size())));
    }

    doc.Heading(report.MonthlyTitle, 12, 26);
    // The chart calculator is filled at paint time from the monthly bars and fitted to the block's
    // width.
    doc.Block(kChartHeight, [&report](QPainter& p, const QRectF& r) {
        CChartGCalc calc;
        calc.PieMode = 0;
        for (const ChartBar& bar : report.Monthly)
            calc.AddBar(bar.Label, bar.Color, bar.Value);
        // The chart's geometry starts at the origin.
        const QRect drawing(QPoint(0, 0), r.size().toSize());
        calc.FitBarWidth(drawing.width());
        // save and restore undo the translation, so later items are painted in page coordinates.
        p.save();
        p.translate(r.topLeft());
        PaintChart(p, calc, drawing, {AnalysisBackground(), true, report.MonthlyTitle});
        p.restore();
    });
    for (const TrendSeries& trend : report.Trends) {
        const QString title = TrendTitle(trend);
        doc.Heading(title, 12, 26);
        // trend refers into report.Trends and title is copied. Each trend gets its own heading and
        // a chart laid out in the block's rectangle between TrendFirst and TrendLast.
        doc.Block(kChartHeight, [&report, &trend, title](QPainter& p, const QRectF& r) {
            const std::vector<TrendSeries> series{trend};
            const TrendChartLayout layout =
                LayoutTrendChart(series, r.toRect(), report.TrendFirst, report.TrendLast);
            PaintTrendChart(p, layout, series,
                            {AnalysisBackground(), true, true,
                             QStringLiteral("%1（%2）").arg(title, report.Span.Text())});
        });
    }

    // Fixed journal widths: 225 points for the first three columns and the remaining 286 for the
    // last.
    const std::vector<double> journalWidths{70, 75, 80, kContentWidth - 225};
    for (const ReportJournal& journal : report.Journals) {
        doc.Heading(QStringLiteral("%1（%2 条）").arg(journal.Title).arg(journal.Rows.size()), 12,
                    26);
        // Journals flagged for fitted columns are sized to their text instead.
        doc.Table(journal.Headers, journal.Rows,
                  journal.FittedColumns ? FittedWidths(journal.Headers, journal.Rows)
                                        : journalWidths);
    }
    return std::move(doc.Items);
}

void PaintFooter(QPainter& p, const CarReport& report, int page, int pages) {
    // The footer starts 8 points below the content area, at 778, and runs 22 points down to the
    // bottom margin at 800.
    const QRectF footer(kMargin, kPageHeight - kMargin - kFooter + 8, kContentWidth, kFooter - 8);
    p.setPen(QColor(150, 150, 150));
    p.drawLine(footer.topLeft(), footer.topRight());
    p.setFont(ReportFont(8));
    p.setPen(Qt::black);
    p.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1　%2").arg(report.CarName, report.Span.Text()));
    // page counts from 0, so the first page reads 第 1 页.
    p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pages));
}

} // namespace

ReportPaintResult PaintCarReport(QPagedPaintDevice& device, const CarReport& report,
                                 const ReportProgress& progress) {
    // Zero device margins: the 42-point margins are kept by the coordinates here, not by the
    // device.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    const std::vector<DocumentItem> items = BuildDocument(report);
    std::vector<ReportItem> layout;
    layout.reserve(items.size());
    for (const DocumentItem& item : items)
        layout.push_back(item.Layout);
    // Pages are decided before any painting, so the total shown in every footer is known from page
    // one.
    const std::vector<ReportPlacement> placements = PaginateReport(layout, kContentHeight);
    const int pages = ReportPageCount(placements);

    QPainter p;
    // A device that cannot be painted on gives Completed false with 0 pages.
    if (!p.begin(&device))
        return {};
    // Device units per point: at 300 dpi an A4 page is about 2480 pixels wide, giving a scale near
    // 4.17.
    const double scale = device.width() / kPageWidth;
    p.scale(scale, scale);
    int page = 0;
    // The first page gets its footer before any item; later pages get theirs as they are opened.
    PaintFooter(p, report, page, pages);
    const int total = static_cast<int>(items.size());
    for (int i = 0; i < total; ++i) {
        const ReportPlacement& at = placements[i];
        // A loop, so every page up to the item's page is opened and given its footer.
        while (page < at.Page) {
            if (!device.newPage()) {
                p.end();
                return {};
            }
            PaintFooter(p, report, ++page, pages);
        }
        const double top = kMargin + at.Top;
        // A row that opens a page had its Top moved down by the header height, so the header fills
        // the space between the margin and the row.
        if (at.RepeatHeader && items[i].PaintHeader)
            items[i].PaintHeader(p, QRectF(kMargin, top - items[i].Layout.HeaderHeight,
                                           kContentWidth, items[i].Layout.HeaderHeight));
        items[i].Paint(p, QRectF(kMargin, top, kContentWidth, items[i].Layout.Height));
        // Checked at items 0, 100, 200 and so on. A false answer ends the painting and returns the
        // pages begun so far.
        if (progress && i % kProgressStep == 0 && !progress(i, total)) {
            p.end();
            return {false, page + 1};
        }
    }
    // Completed depends on whether ending the painter succeeded; progress is then told the full
    // count.
    const bool ended = p.end();
    if (progress)
        progress(total, total);
    return {ended, pages};
}
