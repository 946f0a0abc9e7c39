/*
 * Returns the first non-empty of the environment variable, the profile value under key and
 * fallback; a variable or profile value that is set but empty counts as absent.
 */
#include "profile_setting.h"

#include <QSettings>

QString ProfileSetting(const char* environmentVariable, const QString& key,
                       const QString& fallback) {
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QSettings profile(QStringLiteral("TorvoCars"), QStringLiteral("Torvo"));
    const QString stored = profile.value(key).toString();
    if (!stored.isEmpty())
        return stored;
    return fallback;
}
