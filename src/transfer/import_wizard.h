#pragma once
// "导入数据…": a wizard of two pages. The first picks the file and the car
// the records go to; the second shows what the file was read as (format,
// encoding, unit conversion), a preview of the records, the rows skipped
// with their line and reason and the records the car has already, asks
// what the file cannot tell (units, the journal of service records, the
// tank volume for fill-up gauge readings; for any other file, which column
// is which and how dates and numbers are written), and stores everything
// at once.

#include "database/car_records.h"
#include "import_plan.h"
#include "platform/prompt.h"

#include <QWizard>
#include <array>
#include <functional>

class IMainFrame;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class CImportWizard : public QWizard {
    Q_OBJECT
public:
    using OpenFileFunction =
        std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;
    // Rows of the preview table; the rest are counted.
    static constexpr int kPreviewRows = 100;
    static constexpr int kListedSkips = 200;

    using ChooseFolderFunction = std::function<QString(QWidget* parent, const QString& caption)>;

    CImportWizard(IMainFrame& frame, OpenFileFunction openFile, QWidget* parent = nullptr);
    // How "导出文件夹…" asks for the folder of an export of all cars.
    void SetChooseFolder(ChooseFolderFunction chooseFolder) {
        m_chooseFolder = std::move(chooseFolder);
    }

    // The car records were stored for; empty while nothing was.
    const QString& ImportedCar() const { return m_importedCar; }
    const ImportPlan& Plan() const { return m_plan; }

    QLineEdit* PathEdit() const { return m_path; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* BrowseFolderButton() const { return m_browseFolder; }
    QComboBox* CarBox() const { return m_car; }
    QLabel* FormatLabel() const { return m_format; }
    QComboBox* DistanceBox() const { return m_distance; }
    QComboBox* VolumeBox() const { return m_volume; }
    QComboBox* JournalBox() const { return m_journal; }
    QComboBox* DatesBox() const { return m_dates; }
    QDoubleSpinBox* TankBox() const { return m_tank; }
    QDoubleSpinBox* ScaleBox() const { return m_scale; }
    QCheckBox* DuplicatesBox() const { return m_duplicatesBox; }
    QWidget* MappingBox() const { return m_mappingBox; }
    QComboBox* MappedTableBox() const { return m_mappedTable; }
    QComboBox* FieldBox(MappedField field) const { return m_fieldBoxes[static_cast<int>(field)]; }
    QComboBox* DateOrderBox() const { return m_dateOrder; }
    QComboBox* DecimalBox() const { return m_decimal; }
    QTableWidget* PreviewTable() const { return m_preview; }
    QListWidget* SkippedList() const { return m_skippedList; }
    QLabel* SummaryLabel() const { return m_summary; }

protected:
    bool validateCurrentPage() override;
    void initializePage(int id) override;

private:
    QWizardPage* CreateFilePage();
    QWizardPage* CreatePreviewPage();
    void Browse();
    // Reads the file with the options shown; false (after saying why) when
    // it cannot be taken.
    bool ReadPlan(bool mappingGiven);
    // The file leaves units or the date order open and nobody chose them.
    bool Undecided() const;
    // The journal box: LubeLogger's cost records, its gas records for a car
    // that charges, or our own file whose header fits repairs and
    // maintenance alike.
    void ShowJournalChoice();
    QWidget* CreateMappingBox();
    void ShowMapping();
    ColumnMapping MappingShown() const;
    void ShowPlan();
    void ShowSummary();
    bool StoreImport();
    QString SelectedCar() const;
    CARPROPERTY Profile() const;
    void Prompt(const QString& text, PromptIcon icon);

    IMainFrame& m_frame;
    OpenFileFunction m_openFile;
    ChooseFolderFunction m_chooseFolder;
    ImportPlan m_plan;
    int m_duplicates = 0;
    QString m_importedCar;
    QString m_readPath;     // the file the choices belong to
    QString m_readCar;      // the car it was read for
    bool m_showing = false; // the preview's boxes are being set, not changed

    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_browseFolder = nullptr;
    QComboBox* m_car = nullptr;
    QLabel* m_format = nullptr;
    QComboBox* m_distance = nullptr;
    QLabel* m_volumeLabel = nullptr;
    QComboBox* m_volume = nullptr;
    QLabel* m_datesLabel = nullptr;
    QComboBox* m_dates = nullptr;
    QLabel* m_journalLabel = nullptr;
    QComboBox* m_journal = nullptr;
    QLabel* m_tankLabel = nullptr;
    QDoubleSpinBox* m_tank = nullptr;
    QLabel* m_scaleLabel = nullptr;
    QDoubleSpinBox* m_scale = nullptr;
    QCheckBox* m_duplicatesBox = nullptr;
    QWidget* m_mappingBox = nullptr;
    QComboBox* m_mappedTable = nullptr;
    std::array<QComboBox*, kMappedFieldCount> m_fieldBoxes{};
    std::array<QLabel*, kMappedFieldCount> m_fieldLabels{};
    QComboBox* m_dateOrder = nullptr;
    QComboBox* m_decimal = nullptr;
    QTableWidget* m_preview = nullptr;
    QListWidget* m_skippedList = nullptr;
    QLabel* m_summary = nullptr;
};
