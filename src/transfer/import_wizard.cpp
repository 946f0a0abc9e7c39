/*
 * Runs a two-page import wizard. The first page takes a file or an export folder and the target
 * car. The second reads the file into m_plan and shows its format, unit, journal, date and column
 * choices, with a preview, the skipped lines and a summary. ReadPlan turns the boxes into
 * ImportOptions, reads the file under a progress bar, and marks cars and duplicates through
 * ImportStore. ShowPlan sets the boxes from the plan with m_showing raised, so their change
 * signals do not reread; any later box change rereads and reshows. Finishing calls StoreImport,
 * which computes fill-up gauges and stores the plan.
 */
#include "import_wizard.h"

#include "import_preview.h"
#include "import_store.h"
#include "kit/main_frame_interface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Page identifiers given to setPage and compared with currentId.
enum PageId { kFilePage, kPreviewPage };

// A gauge of ten marks reads the imported fill-ups to a tenth of a mark.
constexpr double kDefaultGaugeScale = 10;

const QString kCsvFilter = QStringLiteral("CSV 文件 (*.csv *.txt);;所有文件 (*)");
// Shown first in the unit and date boxes with data -1, which ReadPlan reads as no choice.
const QString kChoose = QStringLiteral("请选择");

// A bar with a cancel button while a big file is read or stored; it shows
// only when the work takes a while, and keeps the windows painted.
class ImportProgress {
public:
    // The range of 0 to 100 matches the percent that the read and store callbacks report.
    ImportProgress(QWidget* parent, const QString& text)
        : m_dialog(text, QStringLiteral("取消"), 0, 100, parent) {
        m_dialog.setWindowTitle(QStringLiteral("导入数据"));
        m_dialog.setWindowModality(Qt::WindowModal);
        // The dialog appears only if the work is still running after 400 milliseconds, so a short
        // read never flashes it.
        m_dialog.setMinimumDuration(400);
        // Without auto reset, reaching 100 neither hides nor resets the dialog while the caller
        // still runs.
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
    }
    // The returned function captures this, so it must not outlive the ImportProgress. Callers keep
    // both inside one lambda scope.
    std::function<bool(int)> Function() {
        return [this](int percent) {
            m_dialog.setValue(percent);
            // Processing events keeps windows painted and lets a cancel click arrive while the
            // caller's loop runs.
            QCoreApplication::processEvents();
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

// Builds both pages at once. The preview page's widgets exist from the start, so
// validateCurrentPage can reset them before that page is shown.
CImportWizard::CImportWizard(IMainFrame& frame, OpenFileFunction openFile, QWidget* parent)
    : QWizard(parent), m_frame(frame), m_openFile(std::move(openFile)) {
    setWindowTitle(QStringLiteral("导入数据"));
    setWizardStyle(QWizard::ClassicStyle);
    setButtonText(QWizard::BackButton, QStringLiteral("< 上一步"));
    setButtonText(QWizard::NextButton, QStringLiteral("下一步 >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("导入"));
    setButtonText(QWizard::CancelButton, QStringLiteral("取消"));
    setOption(QWizard::NoBackButtonOnStartPage);
    setPage(kFilePage, CreateFilePage());
    setPage(kPreviewPage, CreatePreviewPage());
    resize(900, 640);
}

QWizardPage* CImportWizard::CreateFilePage() {
    auto* page = new QWizardPage;
    page->setTitle(QStringLiteral("选择要导入的文件"));
    page->setSubTitle(QStringLiteral("可导入本程序导出的 CSV 文件，Fuelly、Fuelio、LubeLogger "
                                     "导出的 CSV 文件，以及按列对应的其他 CSV 文件。"));
    auto* form = new QFormLayout(page);
    auto* row = new QHBoxLayout;
    m_path = new QLineEdit;
    m_browse = new QPushButton(QStringLiteral("浏览…"));
    m_browseFolder = new QPushButton(QStringLiteral("导出文件夹…"));
    m_browseFolder->setToolTip(
        QStringLiteral("选择“导出数据”写出的整个文件夹，全部车辆的记录各自回到自己的车辆"));
    row->addWidget(m_path);
    row->addWidget(m_browse);
    row->addWidget(m_browseFolder);
    form->addRow(QStringLiteral("文件："), row);
    // Each entry carries the car's identifier as data, which SelectedCar reads. The database's
    // current car is preselected. With no cars the box stays empty and SelectedCar gives an empty
    // string.
    m_car = new QComboBox;
    const std::vector<CARLIST> cars =
        m_frame.Database().GetCarList().value_or(std::vector<CARLIST>());
    const QString current = m_frame.Database().GetCurrentCarID().value_or(QString());
    for (const CARLIST& car : cars) {
        m_car->addItem(car.Name, car.CarID);
        if (car.CarID == current)
            m_car->setCurrentIndex(m_car->count() - 1);
    }
    form->addRow(QStringLiteral("导入到车辆："), m_car);
    connect(m_browse, &QPushButton::clicked, this, &CImportWizard::Browse);
    // With no folder chooser set, the button does nothing. An empty result leaves the path as it
    // was.
    connect(m_browseFolder, &QPushButton::clicked, this, [this] {
        if (!m_chooseFolder)
            return;
        const QString folder = m_chooseFolder(this, QStringLiteral("选择导出数据的文件夹"));
        if (!folder.isEmpty())
            m_path->setText(folder);
    });
    return page;
}

// The mapping box is created before the connections at the end, because they loop over its field,
// table, date and decimal boxes.
QWizardPage* CImportWizard::CreatePreviewPage() {
    auto* page = new QWizardPage;
    page->setTitle(QStringLiteral("检查将要导入的记录"));
    auto* layout = new QVBoxLayout(page);
    m_format = new QLabel;
    m_format->setWordWrap(true);
    m_format->setTextFormat(Qt::PlainText);
    layout->addWidget(m_format);

    auto* options = new QHBoxLayout;
    // A file that states no units starts on "请选择", so nothing is read
    // in units the user did not choose.
    m_distance = new QComboBox;
    m_distance->addItem(kChoose, -1);
    m_distance->addItem(UnitName(DistanceUnit::Km), static_cast<int>(DistanceUnit::Km));
    m_distance->addItem(UnitName(DistanceUnit::Mile), static_cast<int>(DistanceUnit::Mile));
    m_volume = new QComboBox;
    m_volume->addItem(kChoose, -1);
    for (VolumeUnit unit : {VolumeUnit::Litre, VolumeUnit::UsGallon, VolumeUnit::UkGallon})
        m_volume->addItem(UnitName(unit), static_cast<int>(unit));
    m_journal = new QComboBox;
    m_dates = new QComboBox;
    m_dates->addItem(kChoose, -1);
    for (DateOrder order : {DateOrder::DayMonthYear, DateOrder::MonthDayYear})
        m_dates->addItem(DateOrderName(order), static_cast<int>(order));
    m_tankLabel = new QLabel(QStringLiteral("油箱容积(升)："));
    m_tank = new QDoubleSpinBox;
    // A tank of 0 means not filled in, and StoreImport then refuses to compute gauges.
    m_tank->setRange(0, 1000);
    m_tank->setDecimals(1);
    m_scaleLabel = new QLabel(QStringLiteral("油表量程(格)："));
    m_scale = new QDoubleSpinBox;
    // The minimum of one mark matches the scale of 1 that StoreImport falls back to.
    m_scale->setRange(1, 100);
    m_scale->setDecimals(0);
    options->addWidget(new QLabel(QStringLiteral("里程单位：")));
    options->addWidget(m_distance);
    m_volumeLabel = new QLabel(QStringLiteral("油量单位："));
    options->addWidget(m_volumeLabel);
    options->addWidget(m_volume);
    m_journalLabel = new QLabel(QStringLiteral("记入："));
    options->addWidget(m_journalLabel);
    options->addWidget(m_journal);
    m_datesLabel = new QLabel(QStringLiteral("日期格式："));
    options->addWidget(m_datesLabel);
    options->addWidget(m_dates);
    options->addWidget(m_tankLabel);
    options->addWidget(m_tank);
    options->addWidget(m_scaleLabel);
    options->addWidget(m_scale);
    options->addStretch();
    layout->addLayout(options);

    m_mappingBox = CreateMappingBox();
    layout->addWidget(m_mappingBox);

    m_preview = new QTableWidget;
    m_preview->setColumnCount(static_cast<int>(ImportPreviewHeaders().size()));
    m_preview->setHorizontalHeaderLabels(ImportPreviewHeaders());
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->hide();
    m_preview->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_preview, 3);
    layout->addWidget(new QLabel(QStringLiteral("跳过的行：")));
    m_skippedList = new QListWidget;
    layout->addWidget(m_skippedList, 1);
    m_duplicatesBox = new QCheckBox(QStringLiteral("与已有记录相同的也导入"));
    layout->addWidget(m_duplicatesBox);
    m_summary = new QLabel;
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    // Rereads the file with the current choices and shows it again. It is blocked while ShowPlan
    // or the reset in validateCurrentPage set boxes. A mapped file rereads with the mapping shown.
    // A failed read keeps the old plan on screen.
    const auto reread = [this] {
        if (!m_showing && ReadPlan(m_plan.format == ImportFormat::Mapped))
            ShowPlan();
    };
    connect(m_distance, &QComboBox::currentIndexChanged, this, reread);
    connect(m_volume, &QComboBox::currentIndexChanged, this, reread);
    connect(m_journal, &QComboBox::currentIndexChanged, this, reread);
    connect(m_dates, &QComboBox::currentIndexChanged, this, reread);
    // The duplicates box changes only the summary, so it triggers no reread.
    connect(m_duplicatesBox, &QCheckBox::toggled, this, &CImportWizard::ShowSummary);
    for (QComboBox* box : m_fieldBoxes)
        connect(box, &QComboBox::currentIndexChanged, this, reread);
    for (QComboBox* box : {m_mappedTable, m_dateOrder, m_decimal})
        connect(box, &QComboBox::currentIndexChanged, this, reread);
    return page;
}

// The first row holds the table, date and number-format boxes; the fields follow, three to a row.
QWidget* CImportWizard::CreateMappingBox() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("按列对应，记入：")), 0, 0);
    m_mappedTable = new QComboBox;
    for (const QString& table : MappableTables())
        m_mappedTable->addItem(TableTitle(table), table);
    grid->addWidget(m_mappedTable, 0, 1);
    m_dateOrder = new QComboBox;
    for (DateOrder order :
         {DateOrder::YearMonthDay, DateOrder::MonthDayYear, DateOrder::DayMonthYear})
        m_dateOrder->addItem(DateOrderName(order), static_cast<int>(order));
    grid->addWidget(new QLabel(QStringLiteral("日期格式：")), 0, 2);
    grid->addWidget(m_dateOrder, 0, 3);
    m_decimal = new QComboBox;
    m_decimal->addItem(QStringLiteral("小数点 12.5"), false);
    m_decimal->addItem(QStringLiteral("小数逗号 12,5"), true);
    grid->addWidget(new QLabel(QStringLiteral("数字格式：")), 0, 4);
    grid->addWidget(m_decimal, 0, 5);
    for (int f = 0; f < kMappedFieldCount; ++f) {
        m_fieldBoxes[f] = new QComboBox;
        m_fieldLabels[f] =
            new QLabel(MappedFieldName(static_cast<MappedField>(f)) + QStringLiteral("列："));
        // Field f sits in row 1 + f / 3, at the column pair starting at (f % 3) * 2. For example,
        // field 4 goes to row 2, columns 2 and 3.
        grid->addWidget(m_fieldLabels[f], 1 + f / 3, (f % 3) * 2);
        grid->addWidget(m_fieldBoxes[f], 1 + f / 3, (f % 3) * 2 + 1);
    }
    return box;
}

// Reads the mapping back from the boxes' data; a field set to none carries -1.
ColumnMapping CImportWizard::MappingShown() const {
    ColumnMapping mapping;
    mapping.table = m_mappedTable->currentData().toString();
    for (int f = 0; f < kMappedFieldCount; ++f)
        mapping.columns[f] = m_fieldBoxes[f]->currentData().toInt();
    mapping.dateOrder = static_cast<DateOrder>(m_dateOrder->currentData().toInt());
    mapping.decimalComma = m_decimal->currentData().toBool();
    return mapping;
}

// Refills the field boxes with the file's headers, numbered from 1 but holding the 0-based column
// as data, and selects what the plan's mapping says. For any other format the box is only hidden.
void CImportWizard::ShowMapping() {
    const bool mapped = m_plan.format == ImportFormat::Mapped;
    m_mappingBox->setVisible(mapped);
    if (!mapped)
        return;
    const ColumnMapping& mapping = m_plan.mapping;
    for (int f = 0; f < kMappedFieldCount; ++f) {
        QComboBox* box = m_fieldBoxes[f];
        box->clear();
        box->addItem(QStringLiteral("（无）"), -1);
        for (int c = 0; c < m_plan.headers.size(); ++c)
            box->addItem(QStringLiteral("%1. %2").arg(c + 1).arg(m_plan.headers[c]), c);
        // findData gives -1 for a column missing from the list, which leaves the box without a
        // selection.
        box->setCurrentIndex(box->findData(mapping.columns[f]));
        // Only the fields the chosen journal reads.
        const bool read = IsMappedFieldOf(static_cast<MappedField>(f), mapping.table);
        box->setVisible(read);
        m_fieldLabels[f]->setVisible(read);
    }
    m_mappedTable->setCurrentIndex(m_mappedTable->findData(mapping.table));
    m_dateOrder->setCurrentIndex(m_dateOrder->findData(static_cast<int>(mapping.dateOrder)));
    m_decimal->setCurrentIndex(m_decimal->findData(mapping.decimalComma));
}

// Without an open-file function nothing happens, and an empty result keeps the old path.
void CImportWizard::Browse() {
    if (!m_openFile)
        return;
    const QString path = m_openFile(this, QStringLiteral("选择要导入的文件"), kCsvFilter);
    if (!path.isEmpty())
        m_path->setText(path);
}

// Every message goes out with the application caption and a single OK button.
void CImportWizard::Prompt(const QString& text, PromptIcon icon) {
    m_frame.Prompt(PromptRequest{text, kAppCaption, icon, PromptButtons::Ok});
}

QString CImportWizard::SelectedCar() const {
    return m_car->currentData().toString();
}

// A profile that cannot be loaded counts as a default-constructed one.
CARPROPERTY CImportWizard::Profile() const {
    return m_frame.Database().LoadCarProperty(SelectedCar()).value_or(CARPROPERTY());
}

// On failure it shows the error and returns false, leaving m_plan as it was. On success m_plan is
// replaced, and its cars are matched and its duplicates marked for the selected car.
bool CImportWizard::ReadPlan(bool mappingGiven) {
    ImportOptions options;
    if (mappingGiven)
        options.mapping = MappingShown();
    // The boxes hold the user's choice, or what the file stated.
    const int distance = m_distance->currentData().toInt();
    const int volume = m_volume->currentData().toInt();
    // Units count as given only when both boxes hold a choice. A -1 is clamped to the first unit,
    // so distance -1 with UK gallon gives unitsGiven false, kilometres and UK gallon.
    options.unitsGiven = distance >= 0 && volume >= 0;
    options.distance = static_cast<DistanceUnit>(std::max(distance, 0));
    options.volume = static_cast<VolumeUnit>(std::max(volume, 0));
    // The journal box steers only the formats that offer a choice. It is checked against the
    // previous plan's format, since m_plan is replaced only after the read.
    if (m_plan.format == ImportFormat::LubeLoggerService && m_journal->currentIndex() >= 0)
        options.serviceTable = m_journal->currentData().toString();
    // Gas records go where the car keeps them: an electric car's are charges.
    options.fuelTables = FuelRecordTables(EnergyTypeOf(Profile().EnergyType));
    if (m_plan.format == ImportFormat::LubeLoggerFuel && m_journal->currentIndex() >= 0)
        options.fuelTable = m_journal->currentData().toString();
    if (m_plan.format == ImportFormat::Own)
        options.ownTable = m_journal->currentData().toString();
    if (m_dates->currentData().toInt() >= 0)
        options.dateOrder = static_cast<DateOrder>(m_dates->currentData().toInt());
    // The bar is gone before any message shows.
    ImportPlan plan = [&] {
        ImportProgress progress(this, QStringLiteral("正在读取文件…"));
        // options.progress points into progress, so the read must finish inside this scope.
        options.progress = progress.Function();
        return ReadImportFile(m_path->text().trimmed(), options);
    }();
    if (!plan.error.isEmpty()) {
        Prompt(plan.error + QStringLiteral("\n没有导入任何记录。"), PromptIcon::Error);
        return false;
    }
    m_plan = std::move(plan);
    ImportStore store(m_frame.Database());
    store.MatchCars(m_plan);
    // Duplicates are counted against the selected car; StoreImport later relies on the flags set
    // here.
    m_duplicates = store.MarkDuplicates(m_plan, SelectedCar());
    return true;
}

// Sets every box and label from the plan. m_showing stays true until the widgets are filled, so no
// box change triggers a reread; the summary is refreshed at the end.
void CImportWizard::ShowPlan() {
    m_showing = true;
    const bool own = m_plan.format == ImportFormat::Own;
    QStringList lines{QStringLiteral("文件格式：%1（%2 编码，%3分隔）")
                          .arg(ImportFormatName(m_plan.format), CsvEncodingName(m_plan.encoding),
                               CsvSeparatorName(m_plan.separator))};
    if (m_plan.unitsOpen)
        lines << QStringLiteral("文件没有写明单位：请先选择文件所用的里程单位%1。")
                     .arg(m_plan.unitsOpenVolume ? QStringLiteral("和油量单位") : QString());
    if (m_plan.DateOrderOpen())
        lines << QStringLiteral(
            "文件中的日期读不出日和月的先后（如 05/02/2025）：请选择日期格式。");
    lines << m_plan.notes;
    m_format->setText(lines.join(QLatin1Char('\n')));
    // A file that states its units sets both boxes. When only the distance is open, an unset
    // volume box defaults to litres.
    if (!m_plan.unitsOpen) {
        m_distance->setCurrentIndex(m_distance->findData(static_cast<int>(m_plan.distance)));
        m_volume->setCurrentIndex(m_volume->findData(static_cast<int>(m_plan.volume)));
    } else if (!m_plan.unitsOpenVolume && m_volume->currentData().toInt() < 0)
        m_volume->setCurrentIndex(m_volume->findData(static_cast<int>(VolumeUnit::Litre)));
    // Own exports fix their units, so the unit boxes are locked.
    m_distance->setEnabled(!own);
    m_volume->setEnabled(!own);
    // LubeLogger service records and quantities in kWh read no volume, so the volume box is hidden
    // for them.
    const bool volumeRead =
        m_plan.format != ImportFormat::LubeLoggerService && !m_plan.quantityInKWh;
    m_volume->setVisible(volumeRead);
    m_volumeLabel->setVisible(volumeRead);
    ShowJournalChoice();
    // For a non-mapped file, the date box appears when the order is open, already chosen, or other
    // than year-month-day. A mapped file picks its order in the mapping box instead.
    const bool datesShown = m_plan.format != ImportFormat::Mapped &&
                            (m_plan.DateOrderOpen() || m_dates->currentData().toInt() >= 0 ||
                             (m_plan.dateOrder && *m_plan.dateOrder != DateOrder::YearMonthDay));
    m_datesLabel->setVisible(datesShown);
    m_dates->setVisible(datesShown);
    if (m_plan.dateOrder && *m_plan.dateOrder != DateOrder::YearMonthDay)
        m_dates->setCurrentIndex(m_dates->findData(static_cast<int>(*m_plan.dateOrder)));
    ShowMapping();
    const CARPROPERTY profile = Profile();
    // The tank volume is asked only when fill-ups need gauges and the profile has none. A box
    // still at 0 is prefilled from the plan's tank volume.
    const bool askTank = m_plan.NeedsGauges() && profile.FuelVolume <= 0;
    m_tankLabel->setVisible(askTank);
    m_tank->setVisible(askTank);
    if (askTank && m_tank->value() <= 0)
        m_tank->setValue(m_plan.tankVolume);
    // Likewise the gauge scale is asked when the profile's is below one mark.
    const bool askScale = m_plan.NeedsGauges() && profile.MeterRules < 1;
    m_scaleLabel->setVisible(askScale);
    m_scale->setVisible(askScale);

    // Records in units or dates nobody chose are not shown as if they were read.
    const int shown =
        Undecided() ? 0 : std::min<int>(static_cast<int>(m_plan.records.size()), kPreviewRows);
    // Until the units and date order are decided the table stays empty; after that, at most
    // kPreviewRows records are shown.
    m_preview->setRowCount(shown);
    // The car column of each row shows which of our cars its file car goes to.
    QHash<QString, QString> cars; // file car: which of ours
    for (const ImportCar& car : m_plan.cars)
        cars.insert(car.fileId, ImportCarText(car));
    for (int r = 0; r < shown; ++r) {
        const QStringList texts =
            ImportPreviewRow(m_plan.records[r], cars.value(m_plan.records[r].fileCar));
        for (int c = 0; c < texts.size(); ++c)
            m_preview->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
    m_preview->resizeColumnsToContents();
    m_skippedList->clear();
    // At most kListedSkips lines are listed, followed by one closing line with the count of the
    // rest.
    const int listed = std::min<int>(static_cast<int>(m_plan.skipped.size()), kListedSkips);
    for (int i = 0; i < listed; ++i)
        m_skippedList->addItem(ImportSkipText(m_plan.skipped[i]));
    if (static_cast<int>(m_plan.skipped.size()) > listed)
        m_skippedList->addItem(
            QStringLiteral("……另有 %1 行跳过").arg(m_plan.skipped.size() - listed));
    // The include-duplicates box shows only when the car already has some of the records.
    m_duplicatesBox->setVisible(m_duplicates > 0);
    m_showing = false;
    ShowSummary();
}

void CImportWizard::ShowSummary() {
    QString text = ImportPlanSummary(m_plan, m_duplicates, m_duplicatesBox->isChecked());
    // Adds how many records the preview leaves out.
    if (static_cast<int>(m_plan.records.size()) > kPreviewRows)
        text += QStringLiteral("上表只列出前 %1 条，另有 %2 条。")
                    .arg(kPreviewRows)
                    .arg(m_plan.records.size() - kPreviewRows);
    m_summary->setText(text);
}

// The plan is shown each time the preview page is entered, going back and on included.
void CImportWizard::initializePage(int id) {
    if (id == kPreviewPage)
        ShowPlan();
    QWizard::initializePage(id);
}

bool CImportWizard::validateCurrentPage() {
    if (currentId() == kFilePage) {
        if (m_path->text().trimmed().isEmpty()) {
            Prompt(QStringLiteral("请选择要导入的文件！"), PromptIcon::Error);
            return false;
        }
        // An export of all cars brings its own cars.
        if (SelectedCar().isEmpty() && !QFileInfo(m_path->text().trimmed()).isDir()) {
            Prompt(QStringLiteral("请首先添加车辆，再导入数据！"), PromptIcon::Error);
            return false;
        }
        // Going back and on keeps the choices made for the same file; another
        // car reads it again, for that car's journals and records.
        const QString path = m_path->text().trimmed();
        // With the same file and car, the plan and the choices on the preview page are kept.
        if (path == m_readPath && SelectedCar() == m_readCar)
            return QWizard::validateCurrentPage();
        // With the same file and another car, the file is read again with the current boxes,
        // keeping a mapped file's mapping, because journals and duplicates depend on the car.
        if (path == m_readPath) {
            if (!ReadPlan(m_plan.format == ImportFormat::Mapped))
                return false;
            m_readCar = SelectedCar();
            return QWizard::validateCurrentPage();
        }
        // A new file resets every choice with m_showing raised, so the resets trigger no reread of
        // the old plan. The tank, scale and duplicates box return to their starting values.
        m_showing = true;
        m_distance->setCurrentIndex(0);
        m_volume->setCurrentIndex(0);
        m_journal->clear();
        m_dates->setCurrentIndex(0);
        m_plan = ImportPlan();
        m_showing = false;
        m_tank->setValue(0);
        m_scale->setValue(kDefaultGaugeScale);
        m_duplicatesBox->setChecked(false);
        // A failed read keeps the wizard on the file page. m_readPath stays unchanged, so the next
        // attempt reads the file again.
        if (!ReadPlan(false))
            return false;
        m_readPath = path;
        m_readCar = SelectedCar();
        return QWizard::validateCurrentPage();
    }
    // Leaving the preview page stores the import; on failure the wizard stays on that page.
    if (currentId() == kPreviewPage)
        return StoreImport();
    return QWizard::validateCurrentPage();
}

// True while the units or the date order still wait for the user.
bool CImportWizard::Undecided() const {
    return m_plan.unitsOpen || m_plan.DateOrderOpen();
}

// Rebuilds the journal box only when the plan's choices differ from its items, so the user's pick
// survives rereads. An own export selects the journal of its first record. The box is shown only
// when there is more than one choice.
void CImportWizard::ShowJournalChoice() {
    // A mapped file's journal is chosen with its columns.
    const QStringList tables =
        m_plan.format == ImportFormat::Mapped ? QStringList() : m_plan.JournalChoices();
    QStringList shown;
    for (int i = 0; i < m_journal->count(); ++i)
        shown << m_journal->itemData(i).toString();
    if (shown != tables) {
        m_journal->clear();
        for (const QString& table : tables)
            m_journal->addItem(TableTitle(table), table);
    }
    if (m_plan.format == ImportFormat::Own && !m_plan.records.empty())
        m_journal->setCurrentIndex(m_journal->findData(m_plan.records.front().table));
    m_journalLabel->setVisible(tables.size() > 1);
    m_journal->setVisible(tables.size() > 1);
}

// Refuses while the plan is undecided, fills gauges for fill-ups that need them, then stores under
// a progress bar. On error the message shows and the wizard stays open.
bool CImportWizard::StoreImport() {
    if (Undecided()) {
        Prompt(m_plan.unitsOpen ? QStringLiteral("请先选择文件所用的单位！")
                                : QStringLiteral("请先选择文件的日期格式！"),
               PromptIcon::Error);
        return false;
    }
    CCarDatabase& database = m_frame.Database();
    ProfileFuelData fuel;
    // The profile's tank and scale take precedence. The boxes' values are used, and later written
    // into the profile, only where the profile has none. A profile tank of 0 with 45 in the box
    // gives tank 45 and fuel.tankVolume 45; a profile scale of 8 ignores the box.
    if (m_plan.NeedsGauges()) {
        const CARPROPERTY profile = Profile();
        if (profile.FuelVolume <= 0)
            fuel.tankVolume = m_tank->value();
        if (profile.MeterRules < 1)
            fuel.gaugeScale = m_scale->value();
        const double tank = profile.FuelVolume > 0 ? profile.FuelVolume : fuel.tankVolume;
        if (tank <= 0) {
            Prompt(QStringLiteral("请填写油箱容积，以便为加油记录算出加油前后的油表读数！"),
                   PromptIcon::Error);
            return false;
        }
        const double scale = profile.MeterRules >= 1 ? profile.MeterRules : fuel.gaugeScale;
        // The gauges are written into m_plan itself, before storing.
        ImportStore::ApplyGauges(m_plan, tank, std::max(scale, 1.0));
    }
    // The store's progress callback points into progress, so both live only inside this lambda.
    const ImportOutcome outcome = [&] {
        ImportProgress progress(this, QStringLiteral("正在导入记录…"));
        ImportStore store(database);
        store.SetProgress(progress.Function());
        return store.Store(m_plan, SelectedCar(), m_duplicatesBox->isChecked(), fuel);
    }();
    if (!outcome.error.isEmpty()) {
        Prompt(outcome.error, PromptIcon::Error);
        return false;
    }
    // m_importedCar is set only when something was stored or a car was created. It takes the first
    // new car for an all-cars import with no car selected, and the selected car otherwise.
    if (outcome.Total() > 0 || !outcome.newCars.isEmpty())
        m_importedCar = !outcome.newCars.isEmpty() && SelectedCar().isEmpty()
                            ? outcome.newCars.front()
                            : SelectedCar();
    // The message includes the count of skipped lines, and returning true lets the wizard finish.
    Prompt(ImportOutcomeText(outcome, static_cast<int>(m_plan.skipped.size())),
           PromptIcon::Information);
    return true;
}
