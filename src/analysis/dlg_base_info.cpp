/*
 * A page showing the current car's odometer in a digit display and a two-column summary grid, with
 * a button that counts due reminders and opens the reminders page. FillReport reads the car's
 * records on construction and each time the page is shown. It lays the grid rows out again only
 * when their labels or kinds change, and otherwise just rewrites the values. The pencil button
 * swaps the reading for an entry field, and applying a valid reading saves it for the current car
 * and refills the report. Colours follow the light or dark scheme and are re-applied when the
 * scheme switches.
 */
#include "dlg_base_info.h"

#include "car_summary.h"
#include "ext_static.h"
#include "kit/column_sharing.h"
#include "kit/digit_static.h"
#include "kit/hover_button.h"
#include "kit/main_frame_interface.h"
#include "kit/ui_colours.h"
#include "reminders/reminder_schedule.h"
#include "text/text_helpers.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("基本信息");

QFont CellFont(int height, bool bold) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(height);
    font.setBold(bold);
    // The serif hint picks a fallback when the named family is missing.
    font.setStyleHint(QFont::Serif);
    return font;
}

QPixmap ButtonIcon(bool apply, bool hover) {
    // Drawn at the finest pixel density of the screens, so it stays sharp
    // at 1.5 and 2 times the scale; the painter works in logical pixels.
    const qreal ratio = std::max(qreal(1), qGuiApp->devicePixelRatio());
    // Example: at ratio 2 the pixmap holds 32 × 32 device pixels, while the drawing below still
    // uses 16 × 16 coordinates.
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (apply) {
        // A tick: apply the typed reading.
        p.setPen(QPen(hover ? QColor(0, 170, 0) : QColor(0, 120, 0), 2.5, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(2.5, 8.5);
        tick.lineTo(6.5, 12.5);
        tick.lineTo(13.5, 3.5);
        p.drawPath(tick);
        return pixmap;
    }
    // A pencil: edit the reading.
    p.translate(8, 8);
    p.rotate(-45);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(hover ? QColor(255, 190, 40) : QColor(230, 160, 30));
    p.drawRect(QRectF(-5, -2, 9, 4));
    p.setBrush(QColor(240, 220, 180));
    p.drawPolygon(QPolygonF({QPointF(4, -2), QPointF(7.5, 0), QPointF(4, 2)}));
    p.setBrush(hover ? QColor(255, 120, 120) : QColor(220, 90, 90));
    p.drawRect(QRectF(-7, -2, 2, 4));
    return pixmap;
}

CHoverButton* MakeButton(QWidget* parent, bool apply) {
    auto* button = new CHoverButton(parent);
    // Sets the normal and hover images; the fixed size matches the icons' logical size.
    button->SetImages(ButtonIcon(apply, false), ButtonIcon(apply, true));
    button->setFixedSize(16, 16);
    return button;
}

} // namespace

CDlgBaseInfo::CDlgBaseInfo(IMainFrame& frame, QWidget* parent)
    : CGridDialog(frame, kTitle, parent),
      m_mileageCaption(new CExtStatic(QStringLiteral("当前里程(KM)"), this)),
      m_digit(new CDigitStatic(this)), m_editButton(MakeButton(this, false)),
      m_mileageEdit(new QLineEdit(this)),
      m_mileageLabel(new QLabel(QStringLiteral("输入新里程："), this)),
      m_applyButton(MakeButton(this, true)), m_dueReminders(new QPushButton(this)) {
    SetCaptionText(kTitle);

    m_digit->SetDigitStyle(4);
    m_digit->SetDigitCount(8);
    m_digit->SetDecimals(0);
    // Placed at its size hint; the buttons and entry field to its right are positioned from its
    // right edge.
    m_digit->setGeometry(QRect(QPoint(120, 24), m_digit->sizeHint()));

    m_mileageCaption->Height = 16;
    m_mileageCaption->Bold = true;
    m_mileageCaption->TextColor = QColor(132, 132, 132);
    m_mileageCaption->Transparent = true;
    m_mileageCaption->Embossed = false;
    m_mileageCaption->ApplyFont();
    m_mileageCaption->setGeometry(10, 28, 108, 22);

    const int right = m_digit->geometry().right();
    // The edit button and the entry label share a place; ShowEntry shows only one of them at a
    // time.
    m_editButton->move(right + 8, 30);
    m_mileageLabel->setGeometry(right + 8, 30, 84, 18);
    m_mileageLabel->setAutoFillBackground(true);
    // Needs the label and the reminder button, both made in the initialiser list.
    ApplyColours();
    m_mileageEdit->setGeometry(right + 96, 27, 90, 22);
    m_applyButton->move(right + 192, 30);

    connect(m_editButton, &CHoverButton::clicked, this, &CDlgBaseInfo::OnEditMileage);
    connect(m_applyButton, &CHoverButton::clicked, this, &CDlgBaseInfo::OnApplyMileage);
    // Return in the entry field applies the reading, as the tick button does.
    connect(m_mileageEdit, &QLineEdit::returnPressed, this, &CDlgBaseInfo::OnApplyMileage);
    m_dueReminders->setFlat(true);
    m_dueReminders->setCursor(Qt::PointingHandCursor);
    m_dueReminders->setFocusPolicy(Qt::NoFocus);
    m_dueReminders->setToolTip(QStringLiteral("打开提醒事项"));
    connect(m_dueReminders, &QPushButton::clicked, this, [this] { m_frame.ShowRemindersPage(); });

    // Starts in display mode, then fills the grid.
    ShowEntry(false);
    InitReport();
}

void CDlgBaseInfo::InitReport() {
    CGridCtrl& grid = Grid();
    grid.StandardSetup();
    grid.SetColumnCount(2);
    FillReport();
}

void CDlgBaseInfo::LayOutReport(const std::vector<SummaryRow>& rows) {
    m_shownRows.clear();
    for (const SummaryRow& row : rows)
        m_shownRows.push_back({row.Label, row.Kind, QString()});
    CGridCtrl& grid = Grid();
    const int count = static_cast<int>(rows.size());
    // Rebuilt whole: a row that changed its place takes no look of the last.
    grid.SetRowCount(0);
    grid.SetRowCount(count);
    // Row 0 and column 0 are fixed.
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int row = 0; row < count; ++row) {
        const SummaryRow& layout = rows[row];
        grid.SetItemText(row, 0, layout.Label, left);
        // Row 0's value is written only here; FillReport writes values from row 1 on.
        grid.SetItemText(row, 1, row == 0 ? layout.Value : QString(), left);
        switch (layout.Kind) {
        case SummaryRowKind::Header:
            grid.SetItemFgColour(row, 0, QColor(0, 0, 255));
            grid.SetItemFgColour(row, 1, QColor(0, 0, 255));
            break;
        case SummaryRowKind::Section:
            grid.SetItemBkColour(row, 0, QColor(192, 192, 192));
            grid.SetItemBkColour(row, 1, QColor(192, 192, 192));
            grid.SetItemFont(row, 0, CellFont(14, true));
            grid.SetItemFgColour(row, 0, QColor(0, 0, 255));
            break;
        case SummaryRowKind::Item:
            grid.SetItemFormat(row, 0, right);
            grid.SetItemFgColour(row, 0, Qt::black);
            break;
        case SummaryRowKind::Total:
            grid.SetItemFormat(row, 0, right);
            for (int column = 0; column < 2; ++column) {
                grid.SetItemFont(row, column, CellFont(12, true));
                grid.SetItemFgColour(row, column, QColor(255, 0, 0));
            }
            break;
        }
        // Every row below the fixed one is made read-only in both columns, keeping its other state
        // bits.
        if (row > 0) {
            for (int column = 0; column < 2; ++column)
                grid.SetItemState(row, column, grid.GetItemState(row, column) | GVIS_READONLY);
        }
    }
}

void CDlgBaseInfo::FillReport() {
    CCarDatabase& database = m_frame.Database();
    // Reads that fail (the file busy with another program) are told once.
    CHeldFailures failures(database.Connection());
    // Missing records come back as default ones, so the report shows defaults rather than
    // stopping.
    const QString carId = database.GetCurrentCarID().value_or(QString());
    const CARPROPERTY profile = database.LoadCarProperty(carId).value_or(CARPROPERTY());
    const PURCHASEINFO purchase = database.LoadPurchaseInfo(carId).value_or(PURCHASEINFO());

    m_currentMiles = profile.CurMiles;
    m_digit->SetValue(m_currentMiles);

    const EnergyType energy = EnergyTypeOf(profile.EnergyType);
    const CarSummary summary = ComputeCarSummary(profile, purchase, m_frame.JournalTotals(),
                                                 m_frame.Now().toSecsSinceEpoch(),
                                                 ReadEnergyOdometers(database, carId, energy));
    const std::vector<SummaryRow> rows = SummaryReport(summary);
    // The rows follow what the car runs on: laid out again when another
    // car, or another energy type, needs others.
    const bool sameRows =
        std::equal(rows.begin(), rows.end(), m_shownRows.begin(), m_shownRows.end(),
                   [](const SummaryRow& a, const SummaryRow& b) {
                       return a.Label == b.Label && a.Kind == b.Kind;
                   });
    // std::equal over both ranges is false when the counts differ, and values are left out of the
    // comparison, so changed numbers alone keep the layout.
    if (!sameRows)
        LayOutReport(rows);
    CGridCtrl& grid = Grid();
    // Values are written from row 1, since row 0's comes from LayOutReport.
    for (int row = 1; row < static_cast<int>(rows.size()); ++row)
        grid.SetItemText(row, 1, rows[row].Value);

    const int due = CountDueReminders(
        database.ListReminders(carId).value_or(std::vector<REMINDERREC>()), m_frame.Now().date(),
        database.CarOdometer(carId), m_frame.Settings().Reminders);
    m_dueReminders->setText(QStringLiteral("到期提醒：%1 项").arg(due));
    // Stored before ApplyColours, which reads it to choose between the red and normal text colour.
    m_dueCount = due;
    ApplyColours();
    QFont font = m_dueReminders->font();
    font.setBold(due > 0);
    m_dueReminders->setFont(font);
    // The prompt appears only when some read failed, naming the first failure's reason.
    if (!failures.First())
        return;
    m_frame.Prompt(
        {QStringLiteral("车辆的数据没有全部读出：%1。本页的数字可能不完整，请稍后重新打开本页！")
             .arg(StoreFailureReason(failures.First()->code)),
         kAppCaption, PromptIcon::Error, PromptButtons::Ok});
    failures.ShowWarning();
}

void CDlgBaseInfo::ApplyColours() {
    const bool dark = DarkSchemeActive();
    // Recorded so changeEvent can tell when the scheme has switched away from these colours.
    m_darkColours = dark;
    QPalette labelColours = m_mileageLabel->palette();
    labelColours.setColor(QPalette::WindowText, SchemeColour(UiColour::HeaderText, dark));
    labelColours.setColor(QPalette::Window, SchemeColour(QColor(201, 216, 235), dark));
    m_mileageLabel->setPalette(labelColours);
    // Colour set directly: a style sheet would cost the first sight of the
    // window a style of its own for this one button.
    QPalette colours = m_dueReminders->palette();
    colours.setColor(QPalette::ButtonText,
                     SchemeColour(m_dueCount > 0 ? QColor(210, 0, 0) : UiColour::HeaderText, dark));
    m_dueReminders->setPalette(colours);
}

void CDlgBaseInfo::changeEvent(QEvent* event) {
    // Re-colours only on a scheme switch; the base class still sees every event.
    if (SchemeSwitchedBy(*event, m_darkColours))
        ApplyColours();
    CGridDialog::changeEvent(event);
}

void CDlgBaseInfo::OnPageActivate(bool shown) {
    // Refilled each time the page is shown, so changes made elsewhere appear.
    if (shown)
        FillReport();
}

void CDlgBaseInfo::OnEditMileage() {
    ShowEntry(true);
    m_mileageEdit->clear();
    m_mileageEdit->setFocus();
}

void CDlgBaseInfo::OnApplyMileage() {
    const QString text = m_mileageEdit->text();
    // An empty field is an error that also leaves entry mode, unlike an unreadable reading.
    if (text.isEmpty()) {
        m_frame.Prompt({QStringLiteral("输入错误！"), QStringLiteral("Error"), PromptIcon::None,
                        PromptButtons::Ok});
        ShowEntry(false);
        return;
    }
    const std::optional<double> reading = ReadTypedReading(text);
    if (!reading) {
        m_frame.Prompt({QStringLiteral("里程表读数“%1”不是有效的数字，请输入不小于 0 的读数，"
                                       "如 12,345.6！")
                            .arg(text),
                        kAppCaption, PromptIcon::Error, PromptButtons::Ok});
        // The field stays open with the text selected for retyping.
        m_mileageEdit->setFocus();
        m_mileageEdit->selectAll();
        return;
    }
    m_currentMiles = *reading;
    // The digit style is chosen from the reading itself.
    m_digit->SetDigitStyle(OdometerStyleForReading(m_currentMiles));
    m_digit->SetValue(m_currentMiles);
    ShowEntry(false);

    CCarDatabase& database = m_frame.Database();
    const QString carId = database.GetCurrentCarID().value_or(QString());
    // With no current car, the display shows the new reading but nothing is saved.
    if (carId.isEmpty())
        return;
    database.UpdateCurMiles(carId, m_currentMiles);
    // Refilling reloads the profile, so m_currentMiles and the digits then show the stored
    // reading.
    FillReport();
}

void CDlgBaseInfo::ShowEntry(bool entering) {
    m_mileageEdit->setVisible(entering);
    m_applyButton->setVisible(entering);
    m_mileageLabel->setVisible(entering);
    m_editButton->setVisible(!entering);
}

void CDlgBaseInfo::OnGridPlaced() {
    CGridCtrl& grid = Grid();
    // The grid fills the page below y 55 with 4-pixel margins, with sizes clamped at zero for a
    // tiny window; the reminder button sits top right, 160 wide and 4 pixels in.
    grid.setGeometry(4, 55, std::max(width() - 8, 0), std::max(height() - 59, 0));
    m_dueReminders->setGeometry(std::max(width() - 164, 0), 27, 160, 24);
    // Before the columns exist there is nothing to size.
    if (grid.GetColumnCount() < 2)
        return;
    // The labels keep their width; the values take the rest, never less
    // than the largest amount.
    const QFontMetrics metrics(grid.font());
    const auto textWidth = [&metrics](const QString& text) {
        return metrics.horizontalAdvance(text);
    };
    // Column 0 is fixed at 180 pixels; column 1 is measured from the formatted 9999999.99 in the
    // grid's font, and ShareColumnWidths splits the grid's column area between them.
    const std::vector<int> widths = ShareColumnWidths(
        {MeasuredColumnNeed(ColumnRole::Fixed, 180, {}, {}, textWidth),
         MeasuredColumnNeed(ColumnRole::Number, 0, FormatMoney(9999999.99), {}, textWidth)},
        grid.ColumnArea());
    grid.SetColumnWidth(0, widths[0]);
    grid.SetColumnWidth(1, widths[1]);
}
