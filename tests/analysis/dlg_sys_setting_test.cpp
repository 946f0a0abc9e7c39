// The analysis page driven through its real controls: the first activation
// takes the main frame's chart settings, each activation draws the current
// car's figures, option clicks reach the chart and the frame's settings, and
// the list picks what is computed.

#include "analysis/bar_chart.h"
#include "analysis/dlg_sys_setting.h"
#include "support/test_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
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
    void AddRefuel(const QString& date, double amount) {
        JOURNALREC record;
        record.CarID = frame.Database().GetCurrentCarID().value_or(QString());
        record.RecID = frame.Database().GetNewRecID(JournalTable::Refuel);
        record.DateTimee = date;
        record.Amount = amount;
        ASSERT_EQ(frame.Database().InsertJournalRecord(JournalTable::Refuel, record),
                  InsertResult::Inserted);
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
    EXPECT_EQ(h.page.AnalysisList().count(), 8);
    EXPECT_EQ(h.page.AnalysisList().itemText(7), QStringLiteral("爱车用品费用月度分析"));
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
