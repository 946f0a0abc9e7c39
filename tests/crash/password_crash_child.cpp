// The process that the password crash test kills. It starts on the data home
// of TORVO_HOME as the program does after the login (the password in force
// is one of "p1", "p2", "p3" or none), then sets, changes and clears the
// password in turns: none → p1 → p2 → p3 → none … Before each step it
// reports "I <from> <to>", after it "S <from> <to>" ("-" for none); "R" says
// it is ready, "E" that it ended by itself, "F" a failure.
//
//   torvo_password_crash_child COUNT   COUNT steps, then end

#include "crash_report.h"
#include "database/car_database.h"
#include "database/data_protection.h"
#include "platform/app_paths.h"

#include <QCoreApplication>

namespace {

const QStringList kPasswords{QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")};
const QString kNone = QStringLiteral("-");

QString NextPassword(const QString& current) {
    if (current.isEmpty())
        return kPasswords.first();
    const qsizetype at = kPasswords.indexOf(current);
    return at + 1 < kPasswords.size() ? kPasswords[at + 1] : QString();
}

int Fail(const QString& why) {
    WriteReportLine({QStringLiteral("F"), why});
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int count = app.arguments().value(1).toInt();
    const CDataProtection protection(KeyStoreFilePath(), DatabasePasswordSetting(), {1, 8});

    QString current;
    QString key = DatabasePasswordSetting();
    CSecretBytes dataKey;
    if (protection.PasswordInForce()) {
        for (const QString& password : kPasswords) {
            UnlockResult unlocked = protection.Unlock(password);
            if (unlocked.Failure == UnlockFailure::None) {
                current = password;
                key = protection.PrepareFile(DatabaseFilePath(), unlocked.Key);
                dataKey = std::move(unlocked.Key);
                break;
            }
        }
        if (current.isEmpty())
            return Fail(QStringLiteral("no password opens the key store"));
    }
    CCarDatabase store({}, key);
    store.SetFilePath(DatabaseFilePath());
    if (!store.OpenDatabase())
        return Fail(QStringLiteral("the file does not open"));
    WriteReportLine({QStringLiteral("R"), current.isEmpty() ? kNone : current});

    for (int step = 0; step < count; ++step) {
        const QString next = NextPassword(current);
        const QStringList fields{current.isEmpty() ? kNone : current,
                                 next.isEmpty() ? kNone : next};
        WriteReportLine(QStringList{QStringLiteral("I")} + fields);
        bool done = false;
        if (current.isEmpty()) {
            done = protection.SetPassword(store, next).has_value();
            dataKey = std::move(protection.Unlock(next).Key);
        } else if (next.isEmpty()) {
            done = protection.ClearPassword(store);
        } else {
            done = protection.ChangePassword(dataKey, next);
        }
        if (!done)
            return Fail(QStringLiteral("step ") + fields.join(QStringLiteral(" → ")));
        WriteReportLine(QStringList{QStringLiteral("S")} + fields);
        current = next;
    }
    WriteReportLine({QStringLiteral("E")});
    return 0;
}
