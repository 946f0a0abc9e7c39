/*
 * Moves the system settings between the frame and the page's controls. OnInitPage loads the
 * odometer bit mask, the update flag and the reminder window. OnApply packs them back, saves two
 * settings files and clears the modified mark.
 */
#include "page_sys.h"

#include "kit/main_frame_interface.h"
#include "kit/settings_files.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdint>

namespace {

// Box texts in page order, with the bit of OdometerMask each one sets.
struct OdometerBoxDef {
    const char* Text;
    int Bit;
};
// Each Bit indexes m_odometer, so the bits 0 to 5 must stay within the array's six slots.
constexpr OdometerBoxDef kBoxes[] = {
    {"维修记录表 - 显示 - 里程表", 0},     {"保养记录表 - 显示 - 里程表", 1},
    {"事故记录表 - 显示 - 里程表", 2},     {"日常杂费记录表 - 显示 - 里程表", 3},
    {"爱车用品记录表 - 显示 - 里程表", 4}, {"日志记录表 - 显示 - 里程表", 5},
};

} // namespace

CPageSys::CPageSys(IMainFrame& frame, QWidget* parent)
    : CPropertyPage(frame, QStringLiteral("系统配置"), parent),
      m_checkUpdate(new QCheckBox(QStringLiteral("软件启动时自动检查新版本"), this)),
      m_warnDays(new QSpinBox(this)), m_warnMiles(new QSpinBox(this)) {
    auto* box = new QGroupBox(QStringLiteral("里程表显示设置"), this);
    auto* boxLayout = new QVBoxLayout(box);
    for (const OdometerBoxDef& def : kBoxes) {
        // Stored by bit, not by loop position, so OdometerBox(bit) and the mask loops find the
        // right box.
        m_odometer[def.Bit] = new QCheckBox(QString::fromUtf8(def.Text), box);
        boxLayout->addWidget(m_odometer[def.Bit]);
    }
    auto* remind = new QGroupBox(QStringLiteral("提醒事项设置"), this);
    auto* remindLayout = new QHBoxLayout(remind);
    // Values from the settings outside these ranges are clamped by the spin boxes when loaded.
    m_warnDays->setRange(0, 365);
    m_warnMiles->setRange(0, 100000);
    m_warnMiles->setSingleStep(100);
    remindLayout->addWidget(new QLabel(QStringLiteral("到期前"), remind));
    remindLayout->addWidget(m_warnDays);
    remindLayout->addWidget(new QLabel(QStringLiteral("天或"), remind));
    remindLayout->addWidget(m_warnMiles);
    remindLayout->addWidget(new QLabel(QStringLiteral("公里内提示即将到期"), remind));
    remindLayout->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(m_checkUpdate);
    layout->addWidget(remind);
    layout->addStretch();
}

void CPageSys::OnInitPage() {
    const FrameSettings& settings = m_frame.Settings();
    const std::int32_t mask = settings.Sys.OdometerMask;
    for (int bit = 0; bit < int(m_odometer.size()); ++bit)
        m_odometer[bit]->setChecked(mask & (1 << bit));
    m_checkUpdate->setChecked(settings.Sys.CheckUpdateAtStart != 0);
    m_warnDays->setValue(settings.Reminders.Days);
    m_warnMiles->setValue(settings.Reminders.Miles);
}

bool CPageSys::OnApply() {
    // Rebuilt from zero, so any bit above 5 in the stored mask is dropped on Apply.
    std::int32_t mask = 0;
    for (int bit = 0; bit < int(m_odometer.size()); ++bit) {
        if (m_odometer[bit]->isChecked())
            mask |= 1 << bit;
    }
    FrameSettings& settings = m_frame.Settings();
    settings.Sys.OdometerMask = mask;
    settings.Sys.CheckUpdateAtStart = m_checkUpdate->isChecked() ? 1 : 0;
    settings.Reminders.Days = m_warnDays->value();
    settings.Reminders.Miles = m_warnMiles->value();
    // On the disk before Apply returns; should that fail, the frame's timer
    // tries sysfile.cfg again.
    settings.SettingsDirty =
        !StoreSettingsFiles(m_frame, {QStringLiteral("sysfile.cfg"), QStringLiteral("remind.cfg")});
    SetModified(false);
    // Apply reports success to the sheet even when saving failed.
    return true;
}
