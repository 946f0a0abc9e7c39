#pragma once
// The analysis page "分析统计": pick one of the cost analyses and see it as a
// bar or pie chart, with grid, hover tips and shading as options. The
// options live in the main frame's chart settings, which the frame reads from
// chart.cfg at start and saves at exit. Each time the page is shown the chart
// is drawn again for the current car, and the list offers what that car has:
// the eight cost analyses, the charging money by month for a car that
// charges, then the fuel-use trend (for a car that burns fuel) and the
// electricity-use trend (for one that charges) over a chosen span, and the
// year-by-year table with its bar chart.

#include "database/car_energy.h"
#include "kit/function_page.h"
#include "monthly_analysis.h"

class CBarChart;
class CGridCtrl;
class CRibbonFrame;
class CTrendChart;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QRadioButton;

class CDlgSysSetting : public CFunctionPage {
    Q_OBJECT
public:
    CDlgSysSetting(IMainFrame& frame, QWidget* parent = nullptr);

    // What a list entry shows: a cost analysis (its index in Analyses()),
    // or one of these after them.
    static constexpr int kTrendEntry = kAnalysisCount;           // "油耗走势"
    static constexpr int kYearEntry = kAnalysisCount + 1;        // "年度对比"
    static constexpr int kChargeTrendEntry = kAnalysisCount + 2; // "电耗走势"

    void OnPageActivate(bool shown) override;
    // Shows the list's entry at index; does nothing before the first
    // activation or for an index the list does not have.
    void ShowAnalysis(int index);
    // The entry at a list index (-1 for none), and the list index of an
    // entry (-1 when the current car is not offered it).
    int EntryAt(int index) const;
    int IndexOfEntry(int entry) const;

    CBarChart& Chart() { return *m_chart; }
    QComboBox& AnalysisList() { return *m_analysisList; }
    QRadioButton& BarButton() { return *m_barButton; }
    QRadioButton& PieButton() { return *m_pieButton; }
    QCheckBox& GridBox() { return *m_gridBox; }
    QCheckBox& TipsBox() { return *m_tipsBox; }
    QCheckBox& ShadingBox() { return *m_shadingBox; }
    QComboBox& SpanList() { return *m_spanList; }
    CTrendChart& TrendChart() { return *m_trendChart; }
    CGridCtrl& YearGrid() { return *m_yearGrid; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The page's copies of the options to or from the controls.
    void UpdateData(bool fromControls);
    // The list's entries for what the current car runs on; the entry shown
    // stays chosen where the car has it.
    void FillAnalysisList(EnergyType energy);

    void OnSelectAnalysis();
    void OnBarChart();
    void OnPieChart();
    void OnShowGrid();
    void OnShowTips();
    void OnGradientFill();
    void ShowTrend();
    void ShowYears();
    // Shows the charts list entry index needs and places them in the frame.
    void PlaceCharts();
    void StoreChartSettings();

    // The caption frame fills the page and holds its controls and chart.
    CRibbonFrame* m_caption;
    bool m_linked = false;                  // set at the first activation
    EnergyType m_energy = EnergyType::Fuel; // of the car the list was filled for
    int m_chartKind = 1;
    int m_showGrid = 1;
    int m_showTips = 1;
    int m_gradientFill = 1;

    QGroupBox* m_listGroup;
    QGroupBox* m_kindGroup;
    QGroupBox* m_optionGroup;
    QComboBox* m_analysisList;
    QRadioButton* m_barButton;
    QRadioButton* m_pieButton;
    QCheckBox* m_gridBox;
    QCheckBox* m_tipsBox;
    QCheckBox* m_shadingBox;
    QComboBox* m_spanList;
    QFrame* m_chartFrame;
    CBarChart* m_chart;
    CTrendChart* m_trendChart;
    CGridCtrl* m_yearGrid;
};
