/*
 * Builds TransferDialogs from Qt's static file dialogs; their empty result on cancel is what the
 * commands take as a signal to stop.
 */
#include "transfer_dialogs.h"

#include <QFileDialog>

TransferDialogs DefaultTransferDialogs() {
    TransferDialogs dialogs;
    dialogs.ChooseFolder = [](QWidget* parent, const QString& caption) {
        return QFileDialog::getExistingDirectory(parent, caption);
    };
    dialogs.SaveFile = [](QWidget* parent, const QString& caption, const QString& suggested,
                          const QString& filter) {
        // DontConfirmOverwrite leaves the question to ExportJournalPage, which asks once ".csv"
        // has been appended.
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    dialogs.OpenFile = [](QWidget* parent, const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    };
    return dialogs;
}
