#include "dlg_sys_setting.h"

#include "bar_chart.h"
#include "kit/main_frame_interface.h"
#include "kit/ribbon_frame.h"
#include "kit/settings_files.h"
#include "monthly_analysis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

CDlgSysSetting::CDlgSysSetting(IMainFrame& frame, QWidget* parent)
    : CFunctionPage(frame, QStringLiteral("分析统计"), parent), m_caption(new CRibbonFrame(this)),
      m_listGroup(new QGroupBox(m_caption)), m_kindGroup(new QGroupBox(m_caption)),
      m_optionGroup(new QGroupBox(m_caption)), m_analysisList(new QComboBox(m_listGroup)),
      m_barButton(new QRadioButton(QStringLiteral("直方图"), m_kindGroup)),
      m_pieButton(new QRadioButton(QStringLiteral("饼图"), m_kindGroup)),
      m_gridBox(new QCheckBox(QStringLiteral("栅格"), m_optionGroup)),
      m_tipsBox(new QCheckBox(QStringLiteral("提示"), m_optionGroup)),
      m_shadingBox(new QCheckBox(QStringLiteral("渐变填充"), m_optionGroup)),
      m_chartFrame(new QFrame(m_caption)), m_chart(new CBarChart) {
    m_caption->SetCaption(Title());

    auto* listLayout = new QHBoxLayout(m_listGroup);
    listLayout->addWidget(m_analysisList);
    listLayout->addStretch();
    auto* kindLayout = new QHBoxLayout(m_kindGroup);
    kindLayout->addWidget(m_barButton);
    kindLayout->addWidget(m_pieButton);
    kindLayout->addStretch();
    auto* optionLayout = new QHBoxLayout(m_optionGroup);
    optionLayout->addWidget(m_gridBox);
    optionLayout->addWidget(m_tipsBox);
    optionLayout->addWidget(m_shadingBox);
    optionLayout->addStretch();
    m_listGroup->setGeometry(10, 26, 230, 58);
    m_kindGroup->setGeometry(250, 26, 170, 58);
    m_optionGroup->setGeometry(430, 26, 260, 58);
    m_chartFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    for (const AnalysisDefinition& analysis : Analyses())
        m_analysisList->addItem(analysis.ListText);
    UpdateData(false);
    m_chart->Create(m_chartFrame, QRect(0, 0, 1000, 800), QString());
    // The first analysis is computed at the first activation, not here.
    m_analysisList->setCurrentIndex(0);

    connect(m_analysisList, &QComboBox::activated, this, &CDlgSysSetting::OnSelectAnalysis);
    connect(m_barButton, &QRadioButton::clicked, this, &CDlgSysSetting::OnBarChart);
    connect(m_pieButton, &QRadioButton::clicked, this, &CDlgSysSetting::OnPieChart);
    connect(m_gridBox, &QCheckBox::clicked, this, &CDlgSysSetting::OnShowGrid);
    connect(m_tipsBox, &QCheckBox::clicked, this, &CDlgSysSetting::OnShowTips);
    connect(m_shadingBox, &QCheckBox::clicked, this, &CDlgSysSetting::OnGradientFill);
}

void CDlgSysSetting::OnPageActivate(bool shown) {
    if (!shown)
        return;
    if (m_linked) {
        // The current car or its entries may have changed since.
        ShowAnalysis(m_analysisList->currentIndex());
        return;
    }
    m_linked = true;
    const ChartSettings& chart = m_frame.Settings().Chart;
    m_chartKind = chart.ChartKind;
    m_showGrid = chart.ShowGrid;
    m_gradientFill = chart.GradientFill;
    m_showTips = chart.ShowTips;
    UpdateData(false);

    m_chart->SetPieMode(m_chartKind != 0);
    m_chart->SetShowGrid(m_showGrid != 0);
    m_chart->SetShowTips(m_showTips != 0);
    m_chart->SetGradientFill(m_gradientFill != 0);
    m_chart->Redraw();
    OnSelectAnalysis();
}

void CDlgSysSetting::ShowAnalysis(int index) {
    if (!m_linked || index < 0 || index >= kAnalysisCount)
        return;
    const AnalysisDefinition& analysis = Analyses()[index];
    m_chart->RemoveAll();
    m_chart->SetTitle(analysis.Title);
    m_chart->SetBkColor(AnalysisBackground());
    if (index == 0) {
        const std::vector<ChartBar> bars = CostSplitSeries(m_frame.JournalTotals());
        for (size_t i = 0; i < bars.size(); ++i)
            m_chart->AddBar(bars[i].Label, bars[i].Color, i + 1 == bars.size(), bars[i].Value);
        m_chart->Redraw();
        return;
    }
    m_chart->SetShowTips(m_showTips != 0);
    for (const ChartBar& bar : BuildMonthlySeries(m_frame.Database(), analysis.Kind, analysis.Table,
                                                  analysis.Column, m_frame.Now().date()))
        m_chart->AddBar(bar.Label, bar.Color, false, bar.Value);
    m_chart->FitBarWidth();
    m_chart->Redraw();
}

void CDlgSysSetting::UpdateData(bool fromControls) {
    if (fromControls) {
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
    UpdateData(true);
    ShowAnalysis(m_analysisList->currentIndex());
}

void CDlgSysSetting::OnBarChart() {
    m_chartKind = 0;
    m_chart->SetPieMode(false);
    m_chart->Redraw();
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
    m_chart->SetShowGrid(m_showGrid != 0);
    m_chart->Redraw();
    m_frame.Settings().Chart.ShowGrid = m_showGrid;
    StoreChartSettings();
}

void CDlgSysSetting::OnShowTips() {
    UpdateData(true);
    // Read at the next hover; nothing to redraw.
    m_chart->SetShowTips(m_showTips != 0);
    m_frame.Settings().Chart.ShowTips = m_showTips;
    StoreChartSettings();
}

void CDlgSysSetting::OnGradientFill() {
    UpdateData(true);
    m_chart->SetGradientFill(m_gradientFill != 0);
    m_chart->Redraw();
    m_frame.Settings().Chart.GradientFill = m_gradientFill;
    StoreChartSettings();
}

// A chosen option is on the disk at once, not only at a clean exit.
void CDlgSysSetting::StoreChartSettings() {
    StoreSettingsFiles(m_frame, {QStringLiteral("chart.cfg")});
}

void CDlgSysSetting::resizeEvent(QResizeEvent*) {
    m_caption->setGeometry(rect());
    m_chartFrame->setGeometry(10, 90, width() - 20, height() - 100);
    const QRect area = m_chartFrame->contentsRect().adjusted(2, 2, -2, -2);
    if (area.width() > 100 && area.height() > 100)
        m_chart->setGeometry(area);
}
