#pragma once
// The analysis page "分析统计": pick one of the eight cost analyses and see it
// as a bar or pie chart, with grid, hover tips and shading as options. The
// options live in the main frame's chart settings, which the frame reads from
// chart.cfg at start and saves at exit. Each time the page is shown the chart
// is drawn again for the current car.

#include "kit/function_page.h"

class CBarChart;
class CRibbonFrame;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QRadioButton;

class CDlgSysSetting : public CFunctionPage {
    Q_OBJECT
public:
    CDlgSysSetting(IMainFrame& frame, QWidget* parent = nullptr);

    void OnPageActivate(bool shown) override;
    // Fills the chart with analysis index (0 … 7); does nothing before the
    // first activation or for another index.
    void ShowAnalysis(int index);

    CBarChart& Chart() { return *m_chart; }
    QComboBox& AnalysisList() { return *m_analysisList; }
    QRadioButton& BarButton() { return *m_barButton; }
    QRadioButton& PieButton() { return *m_pieButton; }
    QCheckBox& GridBox() { return *m_gridBox; }
    QCheckBox& TipsBox() { return *m_tipsBox; }
    QCheckBox& ShadingBox() { return *m_shadingBox; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The page's copies of the options to or from the controls.
    void UpdateData(bool fromControls);

    void OnSelectAnalysis();
    void OnBarChart();
    void OnPieChart();
    void OnShowGrid();
    void OnShowTips();
    void OnGradientFill();
    void StoreChartSettings();

    // The caption frame fills the page and holds its controls and chart.
    CRibbonFrame* m_caption;
    bool m_linked = false; // set at the first activation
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
    QFrame* m_chartFrame;
    CBarChart* m_chart;
};
