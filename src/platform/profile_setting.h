#pragma once
// A setting that can be given three ways, most specific first: an
// environment variable (tests, a one-off run), the application profile
// (QSettings("TorvoCars", "Torvo")), or the program's default.

#include <QString>

// The first non-empty of: environmentVariable, the profile entry key
// ("Group/Name"), fallback.
QString ProfileSetting(const char* environmentVariable, const QString& key,
                       const QString& fallback);
