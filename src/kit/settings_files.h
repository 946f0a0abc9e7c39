#pragma once
// Puts settings the user just applied on the disk at once, so no crash or
// kill afterwards can take them back, and tells the user when it could not.

#include <QStringList>

class IMainFrame;

// Writes the named settings files ("sysfile.cfg", "chart.cfg",
// "remind.cfg") from the frame's settings fields; files that hold them
// already stay untouched. When any could not be written, one message names
// each and why. True when all of them are on disk.
bool StoreSettingsFiles(IMainFrame& frame, const QStringList& fileNames);
