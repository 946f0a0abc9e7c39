#pragma once
// Where the maker can be reached: the two links of the about page. Kept in
// one place so a packager can point them elsewhere.

#include <QString>

inline const QString kMakerName = QStringLiteral("TorvoCars");
inline const QString kMakerMail = QStringLiteral("support@torvo.example");
inline const QString kMakerWeb = QStringLiteral("https://torvo.example/");
