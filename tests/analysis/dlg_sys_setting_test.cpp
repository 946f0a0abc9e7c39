// The analysis page driven through its real controls: the first activation
// takes the main frame's chart settings, each activation draws the current
// car's figures, option clicks reach the chart and the frame's settings, and
// the list picks what is computed.

#include "analysis/bar_chart.h"
#include "analysis/dlg_sys_setting.h"
#include "analysis/trend_chart.h"
#include "kit/grid_ctrl.h"
#include "support/test_frame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct PageHost {
    PageHost() : page(frame) {
        page.resize(900, 650);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    void WriteChartConfig(const QByteArray& bytes) {
        QDir().mkpath(frame.home.ConfigPath());
        QFile file(frame.home.ConfigPath() + "chart.cfg");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void AddRefuel(const QString& date, double amount, double miles = 0, double before = 0,
                   double after = 0) {
        JOURNALREC record;
        record.Miles = miles;
        record.FuelMeter1 = before;
        record.FuelMeter2 = after;
        Insert(JournalTable::Refuel, record, date, amount);
    }
    // Opens the list with a click and clicks the entry reading text.
    void ClickEntry(const QString& text) {
        QComboBox& list = page.AnalysisList();
        QTest::mouseClick(&list, Qt::LeftButton);
        QAbstractItemView* view = list.view();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }));
        // The list takes no release this soon after the press that opened
        // it, as a person's next click comes later.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const int row = list.findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }));
    }
    void AddCharge(const QString& date, double amount, double miles = 0, double kwh = 0,
                   double before = 0, double after = 0) {
        JOURNALREC record;
        record.Miles = miles;
        record.KWh = kwh;
        record.SocBefore = before;
        record.SocAfter = after;
        Insert(JournalTable::Charge, record, date, amount);
    }
    // Stores record for the current car with the date and money given.
    void Insert(const QString& table, JOURNALREC record, const QString& date, double amount) {
        record.CarID = frame.Database().GetCurrentCarID().value_or(QString());
        record.RecID = frame.Database().GetNewRecID(table);
        record.DateTimee = date;
        record.Amount = amount;
        ASSERT_EQ(frame.Database().InsertJournalRecord(table, record), InsertResult::Inserted);
    }
    void Pick(int index) {
        page.AnalysisList().setFocus();
        while (page.AnalysisList().currentIndex() < index)
            QTest::keyClick(&page.AnalysisList(), Qt::Key_Down);
        while (page.AnalysisList().currentIndex() > index)
            QTest::keyClick(&page.AnalysisList(), Qt::Key_Up);
    }

    TestFrame frame;
    CDlgSysSetting page;
};

QByteArray Int32s(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values)
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return bytes;
}

} // namespace

TEST(DlgSysSetting, FirstActivationReplacesTheConstructionDefaults) {
    PageHost h;
    h.frame.AddCurrentCar(QStringLiteral("测试车"));
    h.frame.totals.RefuelAmount = 300;
    h.frame.totals.RepairAmount = 100;
    EXPECT_EQ(h.page.Title(), QStringLiteral("分析统计"));
    EXPECT_EQ(h.page.AnalysisList().count(), 10);
    EXPECT_EQ(h.page.AnalysisList().itemText(7), QStringLiteral("爱车用品费用月度分析"));
    EXPECT_EQ(h.page.AnalysisList().itemText(8), QStringLiteral("油耗走势"));
    EXPECT_EQ(h.page.AnalysisList().itemText(9), QStringLiteral("年度对比"));
    // Before the first activation: pie, grid, tips and shading, nothing computed.
    EXPECT_TRUE(h.page.PieButton().isChecked());
    EXPECT_TRUE(h.page.GridBox().isChecked());
    h.page.ShowAnalysis(0);
    EXPECT_TRUE(h.page.Chart().Calc().Bars().empty());

    // No chart.cfg yet: the frame's defaults, bar chart with everything on.
    h.page.OnPageActivate(true);
    EXPECT_TRUE(h.page.BarButton().isChecked());
    EXPECT_TRUE(h.page.GridBox().isChecked());
    EXPECT_TRUE(h.page.TipsBox().isChecked());
    EXPECT_TRUE(h.page.ShadingBox().isChecked());
    EXPECT_FALSE(h.page.Chart().PieMode());
    EXPECT_EQ(h.page.Chart().Title(), QStringLiteral("汽车成本分析"));
    EXPECT_EQ(h.page.Chart().BkColor(), QColor(255, 255, 240));
    ASSERT_EQ(h.page.Chart().Calc().Bars().size(), 6u);
    EXPECT_EQ(h.page.Chart().Calc().Bars()[1].Value, 100);
    EXPECT_EQ(h.page.Chart().Calc().Total(), 400);
    // The chart fills the frame at 10, 90 less its border and 2 pixels.
    EXPECT_GT(h.page.Chart().width(), 800);
    EXPECT_EQ(h.page.Chart().Picture().size(), h.page.Chart().size());

    // Later activations keep the options but draw the figures as they are now.
    h.frame.totals.RefuelAmount = 900;
    h.frame.settings.Chart.ChartKind = 1;
    h.page.OnPageActivate(true);
    EXPECT_EQ(h.page.Chart().Calc().Total(), 1000);
    EXPECT_TRUE(h.page.BarButton().isChecked());
    EXPECT_FALSE(h.page.Chart().PieMode());
}

TEST(DlgSysSetting, FirstActivationTakesTheFramesChartSettings) {
    PageHost h;
    // What the frame read from chart.cfg at start; the page reads no file.
    h.WriteChartConfig(Int32s({0, 1, 1, 1}));
    h.frame.settings.Chart = ChartSettings{7, 0, 1, 0};
    h.page.OnPageActivate(true);
    EXPECT_EQ(h.frame.settings.Chart.ChartKind, 7);
    EXPECT_TRUE(h.page.PieButton().isChecked());
    EXPECT_FALSE(h.page.GridBox().isChecked());
    EXPECT_TRUE(h.page.TipsBox().isChecked());
    EXPECT_FALSE(h.page.ShadingBox().isChecked());
    EXPECT_TRUE(h.page.Chart().PieMode());
    EXPECT_FALSE(h.page.Chart().ShowGrid());
    EXPECT_FALSE(h.page.Chart().GradientFill());
}

TEST(DlgSysSetting, ShowingThePageAgainDrawsTheNewCurrentCar) {
    PageHost h;
    h.frame.AddCurrentCar(QStringLiteral("甲车"));
    h.AddRefuel(QStringLiteral("2012/03/02"), 120);
    h.page.OnPageActivate(true);
    h.Pick(1);
    ASSERT_FALSE(h.page.Chart().Calc().Bars().empty());
    EXPECT_EQ(h.page.Chart().Calc().Total(), 120);

    h.page.OnPageActivate(false);
    h.frame.AddCurrentCar(QStringLiteral("乙车"));
    h.AddRefuel(QStringLiteral("2012/02/10"), 45);
    h.page.OnPageActivate(true);
    EXPECT_EQ(h.page.AnalysisList().currentIndex(), 1);
    EXPECT_EQ(h.page.Chart().Calc().Total(), 45);
}

TEST(DlgSysSetting, OptionClicksReachChartAndSettings) {
    PageHost h;
    h.frame.AddCurrentCar(QStringLiteral("测试车"));
    h.frame.totals.RefuelAmount = 300;
    h.page.OnPageActivate(true);
    CBarChart& chart = h.page.Chart();
    const int drawn = chart.RedrawCount();

    QTest::mouseClick(&h.page.PieButton(), Qt::LeftButton);
    EXPECT_TRUE(chart.PieMode());
    EXPECT_EQ(h.frame.settings.Chart.ChartKind, 1);
    EXPECT_EQ(chart.RedrawCount(), drawn + 1);
    EXPECT_EQ(chart.Calc().Bars().size(), 6u); // same series

    QTest::mouseClick(&h.page.TipsBox(), Qt::LeftButton);
    EXPECT_FALSE(chart.ShowTips());
    EXPECT_EQ(h.frame.settings.Chart.ShowTips, 0);
    EXPECT_EQ(chart.RedrawCount(), drawn + 1); // read at the next hover

    QTest::mouseClick(&h.page.GridBox(), Qt::LeftButton);
    EXPECT_FALSE(chart.ShowGrid());
    EXPECT_EQ(h.frame.settings.Chart.ShowGrid, 0);
    QTest::mouseClick(&h.page.GridBox(), Qt::LeftButton);
    EXPECT_TRUE(chart.ShowGrid());
    EXPECT_EQ(h.frame.settings.Chart.ShowGrid, 1);
    EXPECT_EQ(chart.RedrawCount(), drawn + 3);

    QTest::mouseClick(&h.page.ShadingBox(), Qt::LeftButton);
    EXPECT_FALSE(chart.GradientFill());
    EXPECT_EQ(h.frame.settings.Chart.GradientFill, 0);
    QTest::mouseClick(&h.page.ShadingBox(), Qt::LeftButton);
    EXPECT_TRUE(chart.GradientFill());

    // Pie, grid on, tips off, shading on: chart.cfg holds them as soon as
    // they were clicked, for another process too, with no exit in between.
    const auto chartFile = [&h] {
        QProcess cat;
        cat.start(QStringLiteral("cat"), {h.frame.home.ConfigPath() + "chart.cfg"});
        EXPECT_TRUE(cat.waitForFinished(5000));
        return cat.readAllStandardOutput().toHex(' ');
    };
    EXPECT_EQ(chartFile(), QByteArray("01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00"));

    QTest::mouseClick(&h.page.BarButton(), Qt::LeftButton);
    EXPECT_FALSE(chart.PieMode());
    EXPECT_EQ(h.frame.settings.Chart.ChartKind, 0);
    EXPECT_EQ(chartFile(), QByteArray("00 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00"));
    EXPECT_TRUE(h.frame.prompts.Texts().isEmpty());
}

TEST(DlgSysSetting, ListPicksTheAnalysisAndKeepsTheOptions) {
    PageHost h;
    h.frame.AddCurrentCar(QStringLiteral("测试车"));
    h.AddRefuel("2012/03/02", 120);
    h.AddRefuel("2012/01/20", 80);
    h.page.OnPageActivate(true);
    QTest::mouseClick(&h.page.PieButton(), Qt::LeftButton);
    QTest::mouseClick(&h.page.TipsBox(), Qt::LeftButton);

    h.Pick(2);
    CBarChart& chart = h.page.Chart();
    EXPECT_EQ(chart.Title(), QStringLiteral("油费消耗分析"));
    ASSERT_EQ(chart.Calc().Bars().size(), 12u);
    EXPECT_EQ(chart.Calc().Bars()[0].Label, QStringLiteral("3月"));
    EXPECT_EQ(chart.Calc().Bars()[0].Value, 120);
    EXPECT_EQ(chart.Calc().Bars()[2].Value, 80);
    EXPECT_TRUE(chart.PieMode());
    EXPECT_FALSE(chart.ShowTips());
    EXPECT_EQ(chart.Calc().BarGap, 10); // fitted to the new series

    // A journal changed meanwhile shows only when an analysis is picked again.
    h.AddRefuel("2012/03/03", 30);
    EXPECT_EQ(chart.Calc().Bars()[0].Value, 120);
    h.Pick(1);
    EXPECT_EQ(chart.Title(), QStringLiteral("月度总费用分析"));
    EXPECT_EQ(chart.Calc().Bars()[0].Value, 150);
}

TEST(DlgSysSetting, TrendShowsTheFillUpsOfTheChosenSpan) {
    PageHost h;
    const QString car = h.frame.AddCurrentCar(QStringLiteral("测试车"));
    PAGEFIELDS profile{car, {{"FuelVolume", "50"}, {"MeterRules", "10"}}, {}};
    ASSERT_NE(h.frame.Database().SaveCarProperty(profile), PageSave::NotDone);
    // Today is 2012/03/15: one fill-up before the last twelve months.
    h.AddRefuel("2010/05/01", 300, 9000, 2, 10);
    h.AddRefuel("2011/06/01", 300, 10000, 2, 10); // 4.00
    h.AddRefuel("2011/09/01", 300, 10500, 2, 10); // 8.00
    h.AddRefuel("2012/01/10", 300, 10500, 2, 10); // no distance: a gap
    h.AddRefuel("2012/03/01", 300, 11000, 4, 10); // 6.00
    h.page.OnPageActivate(true);
    EXPECT_FALSE(h.page.SpanList().isVisible());

    h.Pick(h.page.IndexOfEntry(CDlgSysSetting::kTrendEntry));
    EXPECT_TRUE(h.page.TrendChart().isVisible());
    EXPECT_FALSE(h.page.Chart().isVisible());
    ASSERT_TRUE(h.page.SpanList().isVisible());
    EXPECT_EQ(h.page.SpanList().currentText(), "近12个月");
    const TrendSeries& shown = h.page.TrendChart().Series().at(0);
    ASSERT_EQ(shown.Points.size(), 4u);
    EXPECT_NEAR(shown.Points[0].Value, 4.0, 1e-9);
    EXPECT_NEAR(shown.Points[1].Value, 8.0, 1e-9);
    EXPECT_FALSE(shown.Points[2].Known);
    EXPECT_NEAR(shown.Points[3].Value, 6.0, 1e-9);

    // The pointer on a dot names that fill-up.
    const TrendSeriesShape& dots = h.page.TrendChart().Layout().Series.at(0);
    ASSERT_EQ(dots.Dots.size(), 3u);
    QTest::mouseMove(&h.page.TrendChart(), dots.Dots[2].toPoint());
    EXPECT_EQ(h.page.TrendChart().CurrentTipText(), "2012/03/01\n11000 KM\n6.00 升/百公里\n");

    // All of them: the first fill-up joins.
    h.page.SpanList().setFocus();
    QTest::keyClick(&h.page.SpanList(), Qt::Key_End);
    EXPECT_EQ(h.page.SpanList().currentText(), "全部");
    EXPECT_EQ(h.page.TrendChart().Series().at(0).Points.size(), 5u);
}

// An electric car has no fuel-use trend but one of its charges, picked by
// a click in the open list.
TEST(DlgSysSetting, ElectricityTrendShowsTheChargesOfAnElectricCar) {
    PageHost h;
    const QString car = h.frame.AddCurrentCar(QStringLiteral("电车"));
    PAGEFIELDS profile{car, {{"EnergyType", "纯电动"}, {"BatteryKWh", "60"}}, {}};
    ASSERT_NE(h.frame.Database().SaveCarProperty(profile), PageSave::NotDone);
    // Today is 2012/03/15.
    h.AddCharge("2011/10/01", 30, 10000, 40, 20, 90);
    h.AddCharge("2011/11/01", 30, 10300, 40, 30, 80); // 60 % of 60 kWh over 300 km: 12.00
    h.AddCharge("2012/02/01", 30, 10500, 40, 50, 90); // 30 % over 200 km: 9.00
    h.page.OnPageActivate(true);
    QComboBox& list = h.page.AnalysisList();
    EXPECT_EQ(list.findText(QStringLiteral("油耗走势")), -1);
    EXPECT_EQ(list.itemText(list.count() - 2), QStringLiteral("电耗走势"));

    h.ClickEntry(QStringLiteral("电耗走势"));
    EXPECT_EQ(h.page.EntryAt(list.currentIndex()), CDlgSysSetting::kChargeTrendEntry);
    ASSERT_TRUE(h.page.TrendChart().isVisible());
    EXPECT_FALSE(h.page.Chart().isVisible());
    const TrendSeries& shown = h.page.TrendChart().Series().at(0);
    EXPECT_EQ(shown.Name, QStringLiteral("电耗"));
    ASSERT_EQ(shown.Points.size(), 3u);
    EXPECT_FALSE(shown.Points[0].Known);
    EXPECT_NEAR(shown.Points[1].Value, 12.0, 1e-9);
    EXPECT_NEAR(shown.Points[2].Value, 9.0, 1e-9);
    ASSERT_TRUE(shown.OverallAverage.has_value());
    EXPECT_NEAR(*shown.OverallAverage, 10.8, 1e-9); // 54 kWh over 500 km

    const TrendSeriesShape& dots = h.page.TrendChart().Layout().Series.at(0);
    ASSERT_EQ(dots.Dots.size(), 2u);
    QTest::mouseMove(&h.page.TrendChart(), dots.Dots[1].toPoint());
    EXPECT_EQ(h.page.TrendChart().CurrentTipText(), "2012/02/01\n10500 KM\n9.00 kWh/百公里\n");
}

TEST(DlgSysSetting, YearsShowEveryYearInTableAndBars) {
    PageHost h;
    h.frame.AddCurrentCar(QStringLiteral("测试车"));
    h.AddRefuel("2009/05/01", 300, 1000);
    h.AddRefuel("2011/05/01", 200, 9000);
    h.page.OnPageActivate(true);
    h.Pick(h.page.IndexOfEntry(CDlgSysSetting::kYearEntry));
    CGridCtrl& grid = h.page.YearGrid();
    EXPECT_TRUE(grid.isVisible());
    EXPECT_TRUE(h.page.Chart().isVisible());
    EXPECT_FALSE(h.page.SpanList().isVisible());
    ASSERT_EQ(grid.GetRowCount(), 5); // header, 2009 … 2012
    EXPECT_EQ(grid.GetItemText(0, 0), "年份");
    EXPECT_EQ(grid.GetItemText(2, 0), "2010");
    EXPECT_EQ(grid.GetItemText(2, 3), ""); // no records that year
    EXPECT_EQ(grid.GetItemText(3, 1), "8000 公里");
    EXPECT_EQ(grid.GetItemText(3, 3), "￥ 200.00");
    const std::vector<ChartBar>& bars = h.page.Chart().Calc().Bars();
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].Label, "2009");
    EXPECT_EQ(bars[0].Value, 300);
    EXPECT_EQ(bars[1].Value, 0);
    EXPECT_TRUE(h.page.Chart().geometry().top() >= grid.geometry().bottom());
    // Every year's row shows below the header row.
    EXPECT_GE(grid.viewport()->height(), grid.verticalHeader()->length());
}

// A car that charges is offered its charging money by month after the fuel
// money, picked by clicks in the open list; the fuel car's list is the one
// it always had, and the list follows the current car.
TEST(DlgSysSetting, ChargingAnalysisIsListedForCarsThatCharge) {
    PageHost h;
    const QString fuelCar = h.frame.AddCurrentCar(QStringLiteral("油车"));
    const QString hybrid = h.frame.AddCurrentCar(QStringLiteral("插混"));
    PAGEFIELDS profile{hybrid, {{"EnergyType", "插电式混合动力"}}, {}};
    ASSERT_NE(h.frame.Database().SaveCarProperty(profile), PageSave::NotDone);
    h.AddRefuel("2012/03/02", 120);
    h.AddCharge("2012/03/05", 35.5);
    h.AddCharge("2012/02/11", 20);
    h.frame.totals.RefuelAmount = 120;
    h.frame.totals.ChargeAmount = 55.5;
    h.frame.totals.RepairAmount = 100;
    h.page.OnPageActivate(true);

    QComboBox& list = h.page.AnalysisList();
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    EXPECT_EQ(texts, (QStringList{"汽车总成本分析", "费用月度汇总分析", "加油费用月度分析",
                                  "充电费用月度分析", "维修费用月度分析", "事故费用月度分析",
                                  "保养费用月度分析", "杂费费用月度分析", "爱车用品费用月度分析",
                                  "油耗走势", "电耗走势", "年度对比"}));
    // The cost split has the charging money after the fuel money.
    const std::vector<ChartBar>& split = h.page.Chart().Calc().Bars();
    ASSERT_EQ(split.size(), 7u);
    EXPECT_EQ(split[1].Label, QStringLiteral("充电费用"));
    EXPECT_EQ(split[1].Value, 55.5);
    EXPECT_EQ(h.page.Chart().Calc().Total(), 275.5);

    h.ClickEntry(QStringLiteral("充电费用月度分析"));
    EXPECT_EQ(list.currentIndex(), 3);
    CBarChart& chart = h.page.Chart();
    EXPECT_EQ(chart.Title(), QStringLiteral("充电费用分析"));
    ASSERT_EQ(chart.Calc().Bars().size(), 12u);
    EXPECT_EQ(chart.Calc().Bars()[0].Value, 35.5);
    EXPECT_EQ(chart.Calc().Bars()[1].Value, 20);
    h.ClickEntry(QStringLiteral("费用月度汇总分析"));
    EXPECT_EQ(chart.Title(), QStringLiteral("月度总费用分析"));
    EXPECT_EQ(chart.Calc().Bars()[0].Value, 155.5);
    EXPECT_EQ(chart.Calc().Bars()[1].Value, 20);
    h.ClickEntry(QStringLiteral("年度对比"));
    EXPECT_TRUE(h.page.YearGrid().isVisible());
    EXPECT_EQ(h.page.YearGrid().GetItemText(0, 5), QStringLiteral("充电费用"));

    // The fuel car: the ten entries as ever, the year table still chosen.
    h.page.OnPageActivate(false);
    h.frame.Database().SetCurrentCar(fuelCar);
    h.page.OnPageActivate(true);
    ASSERT_EQ(list.count(), 10);
    EXPECT_EQ(list.findText(QStringLiteral("充电费用月度分析")), -1);
    EXPECT_EQ(list.itemText(3), QStringLiteral("维修费用月度分析"));
    EXPECT_EQ(list.currentIndex(), 9);
    EXPECT_EQ(list.currentText(), QStringLiteral("年度对比"));
    h.ClickEntry(QStringLiteral("维修费用月度分析"));
    EXPECT_EQ(list.currentIndex(), 3);
    EXPECT_EQ(chart.Title(), QStringLiteral("维修费用分析"));

    // Back to the hybrid: what was chosen stays chosen.
    h.page.OnPageActivate(false);
    h.frame.Database().SetCurrentCar(hybrid);
    h.page.OnPageActivate(true);
    EXPECT_EQ(list.count(), 12);
    EXPECT_EQ(list.currentText(), QStringLiteral("维修费用月度分析"));
    EXPECT_EQ(list.currentIndex(), 4);
    EXPECT_EQ(chart.Title(), QStringLiteral("维修费用分析"));
}
