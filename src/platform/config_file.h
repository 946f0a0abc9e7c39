#pragma once
// The settings files of the data folder: sysfile.cfg (8 bytes), chart.cfg
// (16 bytes) and remind.cfg (8 bytes: the reminders' warning window in days
// and kilometres), little-endian 32-bit values with nothing else.

#include <QString>
#include <cstdint>

// How early a reminder counts as nearly due, unless the reminder has its own.
struct ReminderWindow {
    std::int32_t Days = 30;
    std::int32_t Miles = 1000;
};

struct SysFileSettings {
    std::int32_t OdometerMask = 63; // 1 repair … 32 log: journals showing the odometer
    std::int32_t CheckUpdateAtStart = 0;
};

struct ChartSettings {
    // Before any chart.cfg exists: bar chart, grid, tips and shading on.
    std::int32_t ChartKind = 0; // 0 bar chart, anything else pie chart
    std::int32_t ShowGrid = 1;
    std::int32_t ShowTips = 1;
    std::int32_t GradientFill = 1;
};

// The main frame's settings fields.
struct FrameSettings {
    SysFileSettings Sys;
    ChartSettings Chart;
    bool SettingsDirty = true;
    // How early a service reminder counts as nearly due (remind.cfg).
    ReminderWindow Reminders;
};

// Reads (load) or writes the named file ("sysfile.cfg", "chart.cfg" or
// "remind.cfg", any letter case) in ConfigFolder() from or into owner. True when the file was
// read completely, or holds owner's values after the write. A file that holds them already is
// not written again; a failed write leaves the old file as it was and says why in failure
// (when given).
bool SerializeConfigFile(FrameSettings& owner, const QString& fileName, bool load,
                         QString* failure = nullptr);
