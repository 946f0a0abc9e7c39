#pragma once
// The file dialogs the data transfer asks: a folder to export into, a file
// to save one page into, a file to import. The shell gives real dialogs;
// tests give scripted answers.

#include <QString>
#include <functional>

class QWidget;

struct TransferDialogs {
    // An existing folder; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption)> ChooseFolder;
    // A file to write; the dialog does not ask about overwriting, the
    // command does. Empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggested,
                          const QString& filter)>
        SaveFile;
    // A file to read; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& filter)> OpenFile;
};

// Qt's file dialogs.
TransferDialogs DefaultTransferDialogs();
