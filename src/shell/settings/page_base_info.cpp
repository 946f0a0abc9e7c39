/*
 * Builds and drives the car profile page: text edits registered with the base page through
 * AddEdit, two combo boxes for fuel and energy type, a battery edit, and a picture area with an
 * upload button. LoadPage reads the car's profile row into m_property, fills the edits by column
 * through ShowTexts, and sets the combo boxes and picture from the same record. StoreFields adds
 * the two combo texts to the values, saves the row, then reads it back so the edits show the
 * stored form. A chosen picture is written to the database at once; if SaveCarPicture returns
 * false, its path is kept in m_unsavedPicture and tried again after a save that reports Inserted.
 */
#include "page_base_info.h"

#include "car_picture.h"
#include "car_picture_frame.h"
#include "database/car_energy.h"
#include "kit/main_frame_interface.h"
#include "kit/warning_label.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One text edit of the profile: the column it is registered under, the label shown in the grid,
// and the maximum length passed to AddEdit. A width of 0 also gets a warning label in the grid's
// third column.
struct FieldDef {
    const char* Column;
    const char* Label;
    int Width; // characters of the column; 0 for a number
};

// The edits in page order, with the widths of their CarProperty columns.
constexpr FieldDef kFields[] = {
    {"Manufacture", "汽车制造商", 255}, {"CarType", "汽车型号", 128},
    {"VIN", "汽车识别代码(VIN)", 255},  {"BodyColor", "车身颜色", 64},
    {"MotorID", "发动机编号", 128},     {"Emission", "发动机排量", 64},
    {"CarNo", "汽车牌照", 64},          {"FuelVolume", "油箱容积(升)  ", 0},
    {"MeterRules", "油表量程(格) ", 0},
};

// These columns are not in kFields. Fuel type and energy type come from combo boxes, and
// StoreFields writes them into the values itself. The battery is an edit added after the combo
// boxes, so it gets its own row code.
const QString kFuelTypeColumn = QStringLiteral("FuelType");
const QString kEnergyTypeColumn = QStringLiteral("EnergyType");
const QString kBatteryColumn = QStringLiteral("BatteryKWh");
// Maximum length of the fuel-type combo's editable text, so a typed fuel type stays within the
// column's width.
constexpr int kFuelTypeWidth = 64;

// Offered choices only; because the combo is editable, any other text up to kFuelTypeWidth
// characters can be chosen and stored too.
const QStringList kFuelTypes{
    QStringLiteral("90#无铅汽油"), QStringLiteral("93#无铅汽油"), QStringLiteral("95#无铅汽油"),
    QStringLiteral("97#无铅汽油"), QStringLiteral("98#无铅汽油"), QStringLiteral("0#柴油"),
    QStringLiteral("5#柴油"),      QStringLiteral("10#柴油"),     QStringLiteral("-10#柴油"),
    QStringLiteral("-20#柴油"),    QStringLiteral("-35#柴油"),    QStringLiteral("-50#柴油")};

// The profile's texts by column, as the record holds them after loading.
QHash<QString, QString> RecordTexts(const CARPROPERTY& p) {
    // The keys are the column names used with AddEdit, so each edit receives its own column's
    // text. The numeric columns take the record's text members (FuelVolumeText, MeterRulesText,
    // BatteryKWhText).
    return {{QStringLiteral("Manufacture"), p.Manufacture},
            {QStringLiteral("CarType"), p.CarType},
            {QStringLiteral("VIN"), p.VIN},
            {QStringLiteral("BodyColor"), p.BodyColor},
            {QStringLiteral("MotorID"), p.MotorID},
            {QStringLiteral("Emission"), p.Emission},
            {QStringLiteral("CarNo"), p.CarNo},
            {QStringLiteral("FuelType"), p.FuelType},
            {QStringLiteral("FuelVolume"), p.FuelVolumeText},
            {QStringLiteral("MeterRules"), p.MeterRulesText},
            // An older car's empty text is shown as fuel and stays empty
            // until another type is chosen.
            {kEnergyTypeColumn, EnergyTypeText(EnergyTypeOf(p.EnergyType))},
            {kBatteryColumn, p.BatteryKWhText}};
}

} // namespace

// The combo boxes, the button and the picture frame are created as children of Body() in the
// initializer, so they exist before the layouts below place them.
CPageBaseInfo::CPageBaseInfo(IMainFrame& frame, QWidget* parent)
    : CCarFieldsPage(frame, QStringLiteral("爱车档案"), parent), m_fuelType(new QComboBox(Body())),
      m_energyType(new QComboBox(Body())),
      m_pictureButton(new QPushButton(QStringLiteral("上传图片"), Body())),
      m_picture(new CCarPictureFrame(Body())) {
    auto* infoBox = new QGroupBox(QStringLiteral("爱车信息"), Body());
    auto* grid = new QGridLayout(infoBox);
    int row = 0;
    // Each kFields entry becomes one grid row: the label in column 0 and the edit in column 1.
    // AddEdit registers the edit under its column, so Edit(column) can find it again for the tab
    // order.
    for (const FieldDef& field : kFields) {
        QLineEdit* edit = AddEdit(QString::fromLatin1(field.Column), QString::fromUtf8(field.Label),
                                  field.Width, infoBox);
        grid->addWidget(new QLabel(QString::fromUtf8(field.Label), infoBox), row, 0);
        grid->addWidget(edit, row, 1);
        if (field.Width == 0)
            grid->addWidget(new CWarningLabel(QStringLiteral("(必填)计算平均油耗使用"), infoBox),
                            row, 2);
        ++row;
    }
    // Editable with NoInsert means typed text becomes the current text without being added to the
    // list. The line edit's max length caps that text at kFuelTypeWidth.
    m_fuelType->setEditable(true);
    m_fuelType->setInsertPolicy(QComboBox::NoInsert);
    m_fuelType->addItems(kFuelTypes);
    m_fuelType->lineEdit()->setMaxLength(kFuelTypeWidth);
    // Only user edits mark the page modified; text changes made while IsLoading() holds, as when
    // LoadPage sets the text, are ignored.
    connect(m_fuelType, &QComboBox::currentTextChanged, this, [this] {
        if (!IsLoading())
            SetModified();
    });
    grid->addWidget(new QLabel(QStringLiteral("使用燃油标识"), infoBox), row, 0);
    grid->addWidget(m_fuelType, row, 1);
    ++row;

    // What the car runs on decides its journals; the battery its estimates.
    m_energyType->addItems(EnergyTypeTexts());
    m_energyType->setAccessibleName(QStringLiteral("能源类型"));
    // The energy combo is not made editable, so a change of index is the only change to watch;
    // loading again leaves the modified flag alone.
    connect(m_energyType, &QComboBox::currentIndexChanged, this, [this] {
        if (!IsLoading())
            SetModified();
    });
    grid->addWidget(new QLabel(QStringLiteral("能源类型"), infoBox), row, 0);
    grid->addWidget(m_energyType, row, 1);
    ++row;
    const QString batteryLabel = QStringLiteral("电池容量(kWh)");
    // Width 0 marks the battery as a number field. Because it goes through AddEdit like the
    // kFields edits, ShowTexts fills it from BatteryKWhText.
    QLineEdit* battery = AddEdit(kBatteryColumn, batteryLabel, 0, infoBox);
    grid->addWidget(new QLabel(batteryLabel, infoBox), row, 0);
    grid->addWidget(battery, row, 1);
    grid->addWidget(new CWarningLabel(QStringLiteral("充电车辆计算电耗使用"), infoBox), row, 2);
    // Only the edit column stretches, so the labels and warnings keep their natural width.
    grid->setColumnStretch(1, 1);

    auto* pictureBox = new QGroupBox(QStringLiteral("爱车图片 "), Body());
    auto* pictureLayout = new QHBoxLayout(pictureBox);
    pictureLayout->addWidget(m_picture);

    auto* uploadBox = new QGroupBox(QStringLiteral("上传或修改图片"), Body());
    auto* uploadLayout = new QVBoxLayout(uploadBox);
    uploadLayout->addWidget(m_pictureButton);
    for (const char* hint :
         {"图片类型：bmp", "图片长宽比例：2:1", "图片最佳尺寸：150*75", "图片最大尺寸：300*150"})
        uploadLayout->addWidget(new QLabel(QString::fromUtf8(hint), uploadBox));
    uploadLayout->addStretch();
    connect(m_pictureButton, &QPushButton::clicked, this, [this] { OnUploadPicture(); });

    // The keyboard goes down the fields as they stand, then to the picture.
    QWidget* previous = nullptr;
    // setTabOrder links widgets in pairs, and previous is null only for the first edit, which
    // starts the chain. The second loop carries on from the last kFields edit through the fuel
    // combo, the energy combo, the battery edit and the upload button, matching the rows below the
    // kFields grid.
    for (const FieldDef& field : kFields) {
        QWidget* next = Edit(QString::fromLatin1(field.Column));
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
    for (QWidget* next : {static_cast<QWidget*>(m_fuelType), static_cast<QWidget*>(m_energyType),
                          static_cast<QWidget*>(battery), static_cast<QWidget*>(m_pictureButton)}) {
        setTabOrder(previous, next);
        previous = next;
    }

    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(pictureBox);
    // Stretch factor 1 gives the upload box all the extra width; the picture box keeps its natural
    // size.
    pictureRow->addWidget(uploadBox, 1);

    auto* bodyLayout = new QVBoxLayout(Body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(infoBox);
    bodyLayout->addLayout(pictureRow);
    bodyLayout->addStretch();
}

void CPageBaseInfo::LoadPage() {
    // A fresh record: a car without a profile row must not show the last car's.
    m_unsavedPicture.clear();
    m_property = m_frame.Database().LoadCarProperty(CarId()).value_or(CARPROPERTY());
    ShowTexts(RecordTexts(m_property));
    m_fuelType->setCurrentText(m_property.FuelType);
    // The combo was filled from EnergyTypeTexts(), so the enum's integer value is used as the row
    // of its text.
    m_energyType->setCurrentIndex(static_cast<int>(EnergyTypeOf(m_property.EnergyType)));
    m_pictureButton->setText(m_property.Picture.isNull() ? QStringLiteral("上传图片")
                                                         : QStringLiteral("修改图片"));
    ShowPicture();
}

// With no picture, the frame shows the current car's name from the database, not from m_property,
// together with an upload prompt.
void CPageBaseInfo::ShowPicture() {
    if (m_property.Picture.isNull())
        m_picture->ShowNoPicture(m_frame.Database().GetCurrentCarName(),
                                 QStringLiteral("请上传汽车图片！"));
    else
        m_picture->ShowPicture(m_property.Picture);
}

void CPageBaseInfo::OnUploadPicture() {
    const QString path = m_frame.AskOpenFileName(this, QStringLiteral("打开"),
                                                 QStringLiteral("BMP 图片 (*.bmp);;所有文件 (*)"));
    // An empty path from the dialog ends the upload with nothing changed.
    if (path.isEmpty())
        return;
    const CarPictureFile file = ReadCarPictureFile(path);
    // Only NotBmp and TooLarge are rejected; any other check result goes on to use file.Image.
    if (file.Check == PictureCheck::NotBmp) {
        m_frame.Prompt({QStringLiteral("加载图片失败，请确认图片格式为BMP！"), kAppCaption,
                        PromptIcon::Error, PromptButtons::Ok});
        return;
    }
    if (file.Check == PictureCheck::TooLarge) {
        m_frame.Prompt({QStringLiteral("图片尺寸过大，请裁剪后再重新上传！"), kAppCaption,
                        PromptIcon::Error, PromptButtons::Ok});
        return;
    }
    // The picture is shown from memory before the database write, so it appears even when the
    // write has to wait for a profile row.
    m_property.Picture = file.Image;
    m_pictureButton->setText(QStringLiteral("修改图片"));
    ShowPicture();
    // Without a profile row nothing is stored yet; the first apply stores it.
    if (m_frame.Database().SaveCarPicture(CarId(), path))
        m_unsavedPicture.clear();
    else
        m_unsavedPicture = path;
}

// The combos were not registered with AddEdit, so their texts are added under their columns here.
// The energy type is stored as its display text.
bool CPageBaseInfo::StoreFields(PAGEFIELDS& fields) {
    fields.Values[kFuelTypeColumn] = m_fuelType->currentText();
    fields.Values[kEnergyTypeColumn] = m_energyType->currentText();
    CCarDatabase& db = m_frame.Database();
    const PageSave saved = db.SaveCarProperty(fields);
    // On NotDone, false is returned and both the pending picture and the typed texts are left as
    // they are.
    if (saved == PageSave::NotDone)
        return false;
    // The pending picture is written only when this save created the row. If that write fails, the
    // path stays in m_unsavedPicture.
    if (saved == PageSave::Inserted && !m_unsavedPicture.isEmpty() &&
        db.SaveCarPicture(CarId(), m_unsavedPicture))
        m_unsavedPicture.clear();
    // The fields show what was stored ("60.50" for "６０.5"), not what was typed.
    if (const std::optional<CARPROPERTY> stored = db.LoadCarProperty(CarId()))
        ShowTexts(RecordTexts(*stored));
    // True means the property row was saved, whether or not it could be read back.
    return true;
}
