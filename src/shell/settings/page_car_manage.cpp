/*
 * Runs the car management page directly against the database: each button handler calls the
 * database at once and then rebuilds the list through ReloadList. m_cars matches m_list row for
 * row, and SelectedCar maps the list's current row back to a CARLIST entry, so m_list must be
 * rebuilt whenever m_cars changes. The current car's name goes to the titled box, the sheet title
 * and the main frame's caption, and its picture goes to the frame. The add and rename controls are
 * enabled only while their check box is on, and each action turns them off again.
 */
#include "page_car_manage.h"

#include "car_picture_frame.h"
#include "kit/elided_group_box.h"
#include "kit/main_frame_interface.h"
#include "settings_sheet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Width of CarList.Name.
constexpr int kCarNameWidth = 255;

// The current car is the one whose Used text is YES, in any letter case.
bool IsCurrentCar(const CARLIST& car) {
    return car.Used.compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0;
}

// The current car's name is framed by marks in the list, so it stands out from the others.
QString ListText(const CARLIST& car) {
    if (IsCurrentCar(car))
        return QStringLiteral("====【%1】====").arg(car.Name);
    return car.Name;
}

} // namespace

// The picture frame is a child of the current-car box, whose layout centres it between two
// stretches.
CPageCarManage::CPageCarManage(IMainFrame& frame, QWidget* parent)
    : CPropertyPage(frame, QStringLiteral("车辆管理"), parent),
      m_currentBox(new CElidedGroupBox(QStringLiteral("当前车辆"), this)),
      m_picture(new CCarPictureFrame(m_currentBox)), m_list(new QListWidget(this)),
      m_setCurrent(new QPushButton(QStringLiteral("设为当前车辆"), this)),
      m_delete(new QPushButton(QStringLiteral("删除选中车辆"), this)),
      m_renameCheck(new QCheckBox(QStringLiteral("修改车辆名称"), this)),
      m_newName(new QLineEdit(this)), m_rename(new QPushButton(QStringLiteral("修改"), this)),
      m_addCheck(new QCheckBox(QStringLiteral("增加车辆"), this)), m_addName(new QLineEdit(this)),
      m_add(new QPushButton(QStringLiteral("增加"), this)) {
    auto* pictureLayout = new QHBoxLayout(m_currentBox);
    pictureLayout->addStretch();
    pictureLayout->addWidget(m_picture);
    pictureLayout->addStretch();

    // Both name edits are capped at the CarList.Name width.
    m_newName->setMaxLength(kCarNameWidth);
    m_addName->setMaxLength(kCarNameWidth);

    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(m_setCurrent);
    listButtons->addWidget(m_delete);
    listButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_list, 1);
    listRow->addLayout(listButtons);

    auto* edits = new QGridLayout;
    edits->addWidget(m_renameCheck, 0, 0);
    edits->addWidget(new QLabel(QStringLiteral("新名称"), this), 0, 1);
    edits->addWidget(m_newName, 0, 2);
    edits->addWidget(m_rename, 0, 3);
    edits->addWidget(m_addCheck, 1, 0);
    edits->addWidget(new QLabel(QStringLiteral("爱车名称"), this), 1, 1);
    edits->addWidget(m_addName, 1, 2);
    edits->addWidget(m_add, 1, 3);
    edits->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_currentBox);
    layout->addWidget(new QLabel(QStringLiteral("车辆列表"), this));
    layout->addLayout(listRow, 1);
    layout->addLayout(edits);

    // The check boxes use the same Set...Controls methods that the handlers call. Those methods
    // block the box's signals, so setting the box from code does not come back here.
    connect(m_addCheck, &QCheckBox::toggled, this, [this](bool on) { SetAddControls(on); });
    connect(m_renameCheck, &QCheckBox::toggled, this, [this](bool on) { SetRenameControls(on); });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_rename, &QPushButton::clicked, this, [this] { OnRename(); });
    connect(m_setCurrent, &QPushButton::clicked, this, [this] { OnSetCurrent(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    // Every row change reaches OnSelectionChanged, including the one from setCurrentRow inside
    // ReloadList; that handler ignores changes while m_reloading is set.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
}

// Starts with both edit groups off and lets ReloadList select the current car's row. OnSetCurrent
// then makes that car current again, which sets the title, caption, totals and picture. With an
// empty list, OnSetCurrent returns at once.
void CPageCarManage::OnInitPage() {
    SetAddControls(false);
    SetRenameControls(false);
    ReloadList();
    OnSetCurrent();
}

void CPageCarManage::OnSetActive() {
    // Another page may have changed the picture since this page was last shown.
    DrawCurrentPicture();
}

void CPageCarManage::SetAddControls(bool on) {
    // The blocker stops setChecked from emitting toggled back into this method through the
    // connection made in the constructor.
    const QSignalBlocker blocker(m_addCheck);
    m_addCheck->setChecked(on);
    m_addName->setEnabled(on);
    m_add->setEnabled(on);
}

void CPageCarManage::SetRenameControls(bool on) {
    const QSignalBlocker blocker(m_renameCheck);
    m_renameCheck->setChecked(on);
    m_newName->setEnabled(on);
    m_rename->setEnabled(on);
}

void CPageCarManage::ReloadList() {
    CCarDatabase& db = m_frame.Database();
    // A list that could not be read leaves the one shown.
    if (std::optional<std::vector<CARLIST>> cars = db.GetCarList())
        m_cars = std::move(*cars);
    // The row selected before clearing is kept if it still exists; otherwise the current car's row
    // is chosen. With three cars, row 2 selected and one car gone, row 2 is not below the count of
    // 2, so nothing is selected. With no row selected and the second car current, row 1 is
    // selected.
    const int selected = m_list->currentRow();
    // Only the user's own selection copies a name into the rename field.
    m_reloading = true;
    m_list->clear();
    int current = -1;
    for (int i = 0; i < int(m_cars.size()); ++i) {
        m_list->addItem(ListText(m_cars[i]));
        if (IsCurrentCar(m_cars[i]))
            current = i;
    }
    const int row = selected >= 0 ? selected : current;
    m_list->setCurrentRow(row < m_list->count() ? row : -1);
    m_reloading = false;
}

// Returns null for no selection (-1) or a row beyond m_cars. The pointer is into m_cars and is
// only good until the next ReloadList replaces that vector.
const CARLIST* CPageCarManage::SelectedCar() const {
    const int row = m_list->currentRow();
    if (row < 0 || row >= int(m_cars.size()))
        return nullptr;
    return &m_cars[row];
}

void CPageCarManage::OnSelectionChanged() {
    if (m_reloading)
        return;
    if (const CARLIST* car = SelectedCar())
        m_newName->setText(car->Name);
}

// The box title and the sheet title, through SheetTitleRequested, are both built from the same
// name.
void CPageCarManage::ShowCurrentName(const QString& name) {
    m_currentBox->SetFullTitle(QStringLiteral("当前车辆【%1】").arg(name));
    Q_EMIT SheetTitleRequested(SettingsSheetTitle(name));
}

// The controls are turned off before the add, whatever the result, and the list is reloaded either
// way; only a successful add clears the name.
void CPageCarManage::OnAdd() {
    SetAddControls(false);
    if (m_frame.Database().AddCar(m_addName->text())) {
        m_addName->clear();
    } else {
        // The name stays in the box so the user can try again.
        m_frame.Prompt(
            {QStringLiteral("添加车辆失败！"), kAppCaption, PromptIcon::Error, PromptButtons::Ok});
    }
    ReloadList();
}

// An empty name returns before the controls are turned off, so the user can keep typing. With no
// selection, or an unchanged name, nothing is written, but the controls still go off and the edit
// is cleared.
void CPageCarManage::OnRename() {
    const QString newName = m_newName->text();
    if (newName.isEmpty())
        return;
    SetRenameControls(false);
    if (const CARLIST* car = SelectedCar(); car && car->Name != newName) {
        CCarDatabase& db = m_frame.Database();
        // Compared by identifier: two cars may share a name.
        const bool renamesCurrent = car->CarID == db.GetCurrentCarID().value_or(QString());
        // renamesCurrent is worked out before RenameCar. The shown name, caption and picture are
        // refreshed only when the renamed car is the current one.
        db.RenameCar(newName, car->CarID);
        if (renamesCurrent) {
            ShowCurrentName(newName);
            m_frame.UpdateCaption();
            DrawCurrentPicture();
        }
        ReloadList();
    }
    m_newName->clear();
}

void CPageCarManage::OnSetCurrent() {
    const CARLIST* car = SelectedCar();
    if (!car)
        return;
    // The name is copied before ReloadList, because the move into m_cars there can leave car
    // pointing at storage that no longer exists.
    const QString name = car->Name;
    CCarDatabase& db = m_frame.Database();
    // SetCurrentCar comes before ReloadList, so the rebuilt list marks the new current car, and
    // before the totals, which are computed for the current car id read back from the database.
    db.SetCurrentCar(car->CarID);
    ReloadList();
    m_frame.JournalTotals() = db.ComputeJournalTotals(db.GetCurrentCarID().value_or(QString()));
    ShowCurrentName(name);
    m_frame.UpdateCaption();
    DrawCurrentPicture();
}

// With no selection the user is told and nothing is done. Otherwise only an OK answer deletes, and
// the list is reloaded only when DeleteCar reports success.
void CPageCarManage::OnDelete() {
    const CARLIST* car = SelectedCar();
    if (!car) {
        m_frame.Prompt({QStringLiteral("请首先选择要删除的车辆！"), kAppCaption, PromptIcon::Error,
                        PromptButtons::OkCancel});
        return;
    }
    const PromptAnswer answer = m_frame.Prompt(
        {QStringLiteral("车辆【%1】所有信息将会被删除且不可恢复，确认要删除吗？").arg(car->Name),
         kAppCaption, PromptIcon::Question, PromptButtons::OkCancel});
    if (answer != PromptAnswer::Ok)
        return;
    if (m_frame.Database().DeleteCar(car->CarID))
        ReloadList();
}

// The current car is read from the database each time, not from the list selection. With no
// current car id the frame shows nothing; a missing profile row gives an empty record and the
// no-picture text.
void CPageCarManage::DrawCurrentPicture() {
    CCarDatabase& db = m_frame.Database();
    const QString carId = db.GetCurrentCarID().value_or(QString());
    if (carId.isEmpty()) {
        m_picture->ShowNothing();
        return;
    }
    const CARPROPERTY property = db.LoadCarProperty(carId).value_or(CARPROPERTY());
    if (property.Picture.isNull())
        m_picture->ShowNoPicture(db.GetCurrentCarName(), QStringLiteral("无汽车图片"));
    else
        m_picture->ShowPicture(property.Picture);
}
