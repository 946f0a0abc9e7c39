/*
 * Builds and drives the analysis page. The constructor lays out the option groups above a framed
 * area holding the bar chart, the trend chart and the year table, and connects the controls to
 * handlers. Nothing is computed until the first OnPageActivate, which copies the frame's chart
 * settings into the page's option fields, pushes them to the controls and the bar chart, and draws
 * the chosen entry. Later activations refill the list when the car's energy type changed and
 * redraw the current entry. ShowAnalysis sends each entry to the trend, year or bar path, and
 * PlaceCharts decides which widgets show and how tall the table is.
 */
#include "dlg_sys_setting.h"

#include "bar_chart.h"
#include "fuel_trend.h"
#include "kit/grid_ctrl.h"
#include "kit/main_frame_interface.h"
#include "kit/ribbon_frame.h"
#include "kit/settings_files.h"
#include "trend_chart.h"
#include "year_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

CDlgSysSetting::CDlgSysSetting(IMainFrame& frame, QWidget* parent)
    : CFunctionPage(frame, QStringLiteral("分析统计"), parent), m_caption(new CRibbonFrame(this)),
      m_listGroup(new QGroupBox(m_caption)), m_kindGroup(new QGroupBox(m_caption)),
      m_optionGroup(new QGroupBox(m_caption)), m_analysisList(new QComboBox(m_listGroup)),
      m_barButton(new QRadioButton(QStringLiteral("直方图"), m_kindGroup)),
      m_pieButton(new QRadioButton(QStringLiteral("饼图"), m_kindGroup)),
      m_gridBox(new QCheckBox(QStringLiteral("栅格"), m_optionGroup)),
      m_tipsBox(new QCheckBox(QStringLiteral("提示"), m_optionGroup)),
      m_shadingBox(new QCheckBox(QStringLiteral("渐变填充"), m_optionGroup)),
      m_spanList(new QComboBox(m_listGroup)), m_chartFrame(new QFrame(m_caption)),
      m_chart(new CBarChart), m_trendChart(new CTrendChart(m_chartFrame)),
      m_yearGrid(new CGridCtrl(m_chartFrame)) {
    m_caption->SetCaption(Title());

    // The option groups take the room their texts need at any scale; the
    // chart gets the rest of the page.
    auto* listLayout = new QHBoxLayout(m_listGroup);
    listLayout->addWidget(m_analysisList);
    listLayout->addWidget(m_spanList);
    auto* kindLayout = new QHBoxLayout(m_kindGroup);
    kindLayout->addWidget(m_barButton);
    kindLayout->addWidget(m_pieButton);
    auto* optionLayout = new QHBoxLayout(m_optionGroup);
    optionLayout->addWidget(m_gridBox);
    optionLayout->addWidget(m_tipsBox);
    optionLayout->addWidget(m_shadingBox);
    auto* options = new QHBoxLayout;
    options->setSpacing(10);
    options->addWidget(m_listGroup);
    options->addWidget(m_kindGroup);
    options->addWidget(m_optionGroup);
    options->addStretch();
    auto* chartLayout = new QVBoxLayout(m_chartFrame);
    chartLayout->setContentsMargins(2, 2, 2, 2);
    chartLayout->setSpacing(4);
    // One of the bar chart and the trend shows; the year table above the bars.
    chartLayout->addWidget(m_yearGrid);
    chartLayout->addWidget(m_trendChart, 1);
    auto* pageLayout = new QVBoxLayout(m_caption);
    pageLayout->setContentsMargins(10, 26, 10, 10);
    pageLayout->setSpacing(6);
    pageLayout->addLayout(options);
    pageLayout->addWidget(m_chartFrame, 1);
    m_chartFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    // The list starts with the fuel entries, matching m_energy's initial value. No entry is
    // current yet, so EntryAt gives -1 and the first entry is chosen.
    FillAnalysisList(EnergyType::Fuel);
    for (const TrendSpan span : kTrendSpans)
        m_spanList->addItem(TrendSpanText(span));
    // The enum's value serves as the list index, which holds only while kTrendSpans lists the
    // spans in enum order.
    m_spanList->setCurrentIndex(static_cast<int>(TrendSpan::TwelveMonths));
    // These stay hidden until PlaceCharts shows them for a trend or year entry.
    m_spanList->hide();
    m_trendChart->hide();
    m_yearGrid->hide();
    m_yearGrid->StandardSetup();
    // No fixed column; ShowYears makes row 0 the fixed header row.
    m_yearGrid->SetFixedColumnCount(0);
    // Pushes the default fields (pie, grid, tips, shading all on) into the controls; the frame's
    // saved settings replace them at the first activation.
    UpdateData(false);
    // The rectangle is only an initial geometry; the layout sizes the chart once it is added with
    // stretch 1.
    m_chart->Create(m_chartFrame, QRect(0, 0, 1000, 800), QString());
    chartLayout->addWidget(m_chart, 1);
    // The first analysis is computed at the first activation, not here.
    m_analysisList->setCurrentIndex(0);

    // activated fires only on a user's choice, not on setCurrentIndex, so refilling the list in
    // FillAnalysisList does not redraw by itself.
    connect(m_analysisList, &QComboBox::activated, this, &CDlgSysSetting::OnSelectAnalysis);
    connect(m_spanList, &QComboBox::activated, this, &CDlgSysSetting::ShowTrend);
    connect(m_barButton, &QRadioButton::clicked, this, &CDlgSysSetting::OnBarChart);
    connect(m_pieButton, &QRadioButton::clicked, this, &CDlgSysSetting::OnPieChart);
    connect(m_gridBox, &QCheckBox::clicked, this, &CDlgSysSetting::OnShowGrid);
    connect(m_tipsBox, &QCheckBox::clicked, this, &CDlgSysSetting::OnShowTips);
    connect(m_shadingBox, &QCheckBox::clicked, this, &CDlgSysSetting::OnGradientFill);
}

// Keeps the entry shown, not its index, because positions differ between energy types. If the year
// table was shown and the list is refilled for a car that charges, the year entry stays chosen at
// its new index, while a fuel trend the new car lacks falls back to index 0.
void CDlgSysSetting::FillAnalysisList(EnergyType energy) {
    const int shown = EntryAt(m_analysisList->currentIndex());
    m_energy = energy;
    m_analysisList->clear();
    for (const int analysis : AnalysesFor(energy))
        m_analysisList->addItem(Analyses()[analysis].ListText, analysis);
    if (BurnsFuel(energy))
        m_analysisList->addItem(QStringLiteral("油耗走势"), kTrendEntry);
    if (ChargesBattery(energy))
        m_analysisList->addItem(QStringLiteral("电耗走势"), kChargeTrendEntry);
    m_analysisList->addItem(QStringLiteral("年度对比"), kYearEntry);
    // IndexOfEntry gives -1 when the new list lacks the entry or nothing was shown; std::max turns
    // that into the first entry.
    m_analysisList->setCurrentIndex(std::max(IndexOfEntry(shown), 0));
}

int CDlgSysSetting::EntryAt(int index) const {
    // An empty or cleared list has current index -1, which maps to -1 here and so to nothing shown
    // in ShowAnalysis.
    if (index < 0 || index >= m_analysisList->count())
        return -1;
    return m_analysisList->itemData(index).toInt();
}

int CDlgSysSetting::IndexOfEntry(int entry) const {
    return m_analysisList->findData(entry);
}

void CDlgSysSetting::OnPageActivate(bool shown) {
    // Hiding the page leaves the chart as it was drawn.
    if (!shown)
        return;
    CCarDatabase& database = m_frame.Database();
    const QString carId = database.GetCurrentCarID().value_or(QString());
    // Without a current car or stored property, a default CARPROPERTY supplies the energy type.
    const EnergyType energy =
        EnergyTypeOf(database.LoadCarProperty(carId).value_or(CARPROPERTY()).EnergyType);
    if (energy != m_energy)
        FillAnalysisList(energy);
    if (m_linked) {
        // The current car or its entries may have changed since.
        ShowAnalysis(m_analysisList->currentIndex());
        return;
    }
    // Set before the settings are read so that ShowAnalysis, reached through OnSelectAnalysis
    // below, does not return early.
    m_linked = true;
    const ChartSettings& chart = m_frame.Settings().Chart;
    m_chartKind = chart.ChartKind;
    m_showGrid = chart.ShowGrid;
    m_gradientFill = chart.GradientFill;
    m_showTips = chart.ShowTips;
    // The controls must show the loaded settings before OnSelectAnalysis reads them back with
    // UpdateData(true); otherwise the constructor's defaults would overwrite what was loaded.
    UpdateData(false);

    // A nonzero kind means pie, as UpdateData stores 1 for the pie button.
    m_chart->SetPieMode(m_chartKind != 0);
    m_chart->SetShowGrid(m_showGrid != 0);
    m_chart->SetShowTips(m_showTips != 0);
    m_chart->SetGradientFill(m_gradientFill != 0);
    m_chart->Redraw();
    OnSelectAnalysis();
}

void CDlgSysSetting::ShowAnalysis(int index) {
    const int entry = EntryAt(index);
    if (!m_linked || entry < 0)
        return;
    // Placement comes first so the chart that draws already has its final size.
    PlaceCharts();
    if (entry == kTrendEntry || entry == kChargeTrendEntry) {
        ShowTrend();
        return;
    }
    if (entry == kYearEntry) {
        ShowYears();
        // The table's height follows its rows.
        PlaceCharts();
        return;
    }
    const AnalysisDefinition& analysis = Analyses()[entry];
    m_chart->RemoveAll();
    m_chart->SetTitle(analysis.Title);
    m_chart->SetBkColor(AnalysisBackground());
    // Entry 0 draws one bar per item of the frame's journal totals; only the last bar gets true as
    // the third argument.
    if (entry == 0) {
        const std::vector<ChartBar> bars = CostSplitSeries(m_frame.JournalTotals(), m_energy);
        for (size_t i = 0; i < bars.size(); ++i)
            m_chart->AddBar(bars[i].Label, bars[i].Color, i + 1 == bars.size(), bars[i].Value);
        m_chart->Redraw();
        return;
    }
    // Monthly analyses read the definition's kind, table and column up to today's date;
    // FitBarWidth runs once every bar is added.
    m_chart->SetShowTips(m_showTips != 0);
    for (const ChartBar& bar : BuildMonthlySeries(m_frame.Database(), analysis.Kind, analysis.Table,
                                                  analysis.Column, m_frame.Now().date()))
        m_chart->AddBar(bar.Label, bar.Color, false, bar.Value);
    m_chart->FitBarWidth();
    m_chart->Redraw();
}

void CDlgSysSetting::ShowTrend() {
    const QDate today = m_frame.Now().date();
    // std::clamp maps -1 (no selection) to the first span and caps the index at 3.
    const TrendSpan span = kTrendSpans[std::clamp(m_spanList->currentIndex(), 0, 3)];
    // With no start date, both range ends given to SetSeries are null QDates; with one, the range
    // runs from start to today.
    const std::optional<QDate> start = TrendSpanStart(span, today);
    const QString carId = m_frame.Database().GetCurrentCarID().value_or(QString());
    // Only the charging-trend entry reads charging data; every other entry reads fuel.
    const bool charges = EntryAt(m_analysisList->currentIndex()) == kChargeTrendEntry;
    const TrendSeries series = charges ? ReadChargeTrend(m_frame.Database(), carId)
                                       : ReadFuelTrend(m_frame.Database(), carId);
    m_trendChart->SetSeries({CutTrendToSpan(series, start)}, start.value_or(QDate()),
                            start ? today : QDate());
    m_trendChart->SetTitle(QStringLiteral("%1（%2）").arg(TrendTitle(series), TrendSpanText(span)));
    // The trend chart takes the same grid, tips and shading options as the bar chart, but no pie
    // mode.
    m_trendChart->SetBkColor(AnalysisBackground());
    m_trendChart->SetShowGrid(m_showGrid != 0);
    m_trendChart->SetShowTips(m_showTips != 0);
    m_trendChart->SetGradientFill(m_gradientFill != 0);
    m_trendChart->Redraw();
}

void CDlgSysSetting::ShowYears() {
    const QString carId = m_frame.Database().GetCurrentCarID().value_or(QString());
    const std::vector<YearRow> rows =
        ReadYearTable(m_frame.Database(), carId, m_frame.Now().date());
    const QStringList headers = YearTableHeaders(m_energy);
    CGridCtrl& grid = *m_yearGrid;
    // Redraw is held off while the cells are filled so the table paints once.
    grid.SetRedraw(false);
    // One extra row for the header: three years give four rows, with row 0 fixed.
    grid.SetRowCount(static_cast<int>(rows.size()) + 1);
    grid.SetColumnCount(static_cast<int>(headers.size()));
    grid.SetFixedRowCount(1);
    for (int column = 0; column < headers.size(); ++column)
        grid.SetItemText(0, column, headers[column]);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const QStringList texts = YearRowTexts(rows[row], m_energy);
        for (int column = 0; column < texts.size(); ++column) {
            // The year column is centred and the figures right-aligned.
            grid.SetItemText(row + 1, column, texts[column],
                             (column == 0 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
            // Read-only is added to the cell's existing state bits rather than replacing them.
            grid.SetItemState(row + 1, column, grid.GetItemState(row + 1, column) | GVIS_READONLY);
        }
    }
    grid.SetRedraw(true);
    grid.resizeColumnsToContents();

    m_chart->RemoveAll();
    m_chart->SetTitle(QStringLiteral("年度费用对比"));
    m_chart->SetBkColor(AnalysisBackground());
    m_chart->SetShowTips(m_showTips != 0);
    for (size_t i = 0; i < rows.size(); ++i)
        m_chart->AddBar(QString::number(rows[i].Year), MonthColors()[i % MonthColors().size()],
                        false, rows[i].Total);
    m_chart->FitBarWidth();
    m_chart->Redraw();
}

void CDlgSysSetting::PlaceCharts() {
    // Trend entries show the span list and trend chart and hide the bar chart; the year entry
    // shows the table above the bar chart; every other entry shows only the bar chart.
    const int entry = EntryAt(m_analysisList->currentIndex());
    const bool trend = entry == kTrendEntry || entry == kChargeTrendEntry;
    const bool years = entry == kYearEntry;
    m_spanList->setVisible(trend);
    m_trendChart->setVisible(trend);
    m_chart->setVisible(!trend);
    m_yearGrid->setVisible(years);
    if (years) {
        // The table takes what its rows and header row need, at most half
        // the chart's room.
        const QHeaderView* header = m_yearGrid->horizontalHeader();
        // The rows' total height, the header row when shown, room for a horizontal scroll bar and
        // the frame on both sides.
        const int rowsHeight = m_yearGrid->verticalHeader()->length() +
                               (header->isHidden() ? 0 : header->sizeHint().height()) +
                               m_yearGrid->horizontalScrollBar()->sizeHint().height() +
                               2 * m_yearGrid->frameWidth();
        m_yearGrid->setFixedHeight(
            std::min(rowsHeight, std::max(0, m_chartFrame->height() - 8) / 2));
    }
    // The chart shown gets its room now, not at the next layout pass: what
    // it draws (and where its tips are) follows its size.
    m_chartFrame->layout()->activate();
}

void CDlgSysSetting::UpdateData(bool fromControls) {
    if (fromControls) {
        // Checkbox states land as 0 or 1; on the way back any nonzero field counts as on.
        m_chartKind = m_pieButton->isChecked() ? 1 : 0;
        m_showGrid = m_gridBox->isChecked();
        m_showTips = m_tipsBox->isChecked();
        m_gradientFill = m_shadingBox->isChecked();
        return;
    }
    (m_chartKind == 0 ? m_barButton : m_pieButton)->setChecked(true);
    m_gridBox->setChecked(m_showGrid != 0);
    m_tipsBox->setChecked(m_showTips != 0);
    m_shadingBox->setChecked(m_gradientFill != 0);
}

void CDlgSysSetting::OnSelectAnalysis() {
    // The fields are read from the controls first so the drawing matches what the user sees.
    UpdateData(true);
    ShowAnalysis(m_analysisList->currentIndex());
}

void CDlgSysSetting::OnBarChart() {
    m_chartKind = 0;
    m_chart->SetPieMode(false);
    m_chart->Redraw();
    // The frame's copy is changed before StoreChartSettings so the file gets the new value; the
    // pie mode touches only the bar chart.
    m_frame.Settings().Chart.ChartKind = 0;
    StoreChartSettings();
}

void CDlgSysSetting::OnPieChart() {
    m_chartKind = 1;
    m_chart->SetPieMode(true);
    m_chart->Redraw();
    m_frame.Settings().Chart.ChartKind = 1;
    StoreChartSettings();
}

void CDlgSysSetting::OnShowGrid() {
    UpdateData(true);
    // Both charts are updated although only one is visible, so switching entries already shows the
    // new option.
    m_chart->SetShowGrid(m_showGrid != 0);
    m_chart->Redraw();
    m_trendChart->SetShowGrid(m_showGrid != 0);
    m_trendChart->Redraw();
    m_frame.Settings().Chart.ShowGrid = m_showGrid;
    StoreChartSettings();
}

void CDlgSysSetting::OnShowTips() {
    UpdateData(true);
    // Read at the next hover; nothing to redraw.
    m_chart->SetShowTips(m_showTips != 0);
    m_trendChart->SetShowTips(m_showTips != 0);
    m_frame.Settings().Chart.ShowTips = m_showTips;
    StoreChartSettings();
}

void CDlgSysSetting::OnGradientFill() {
    UpdateData(true);
    // As with the grid, both charts take the option and are redrawn.
    m_chart->SetGradientFill(m_gradientFill != 0);
    m_chart->Redraw();
    m_trendChart->SetGradientFill(m_gradientFill != 0);
    m_trendChart->Redraw();
    m_frame.Settings().Chart.GradientFill = m_gradientFill;
    StoreChartSettings();
}

// A chosen option is on the disk at once, not only at a clean exit.
void CDlgSysSetting::StoreChartSettings() {
    // Only chart.cfg is passed, so the other settings files are not written here.
    StoreSettingsFiles(m_frame, {QStringLiteral("chart.cfg")});
}

void CDlgSysSetting::resizeEvent(QResizeEvent*) {
    m_caption->setGeometry(rect());
    // Placement runs again because the year table's cap is half the chart frame's height.
    PlaceCharts();
}
