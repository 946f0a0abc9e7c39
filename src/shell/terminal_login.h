#pragma once
// The login for the commands that run without the window: the password
// typed on the terminal, checked by the same gate and counted with the same
// wrong attempts as the login dialog, so the command line opens no way
// around the login.

#include <QString>
#include <cstdio>
#include <functional>
#include <optional>

class QSettings;

// Reads the typed password, without showing it; none when there is no
// terminal to ask (a script cannot type it).
using PasswordReader = std::function<std::optional<QString>()>;

// The terminal's password prompt on stderr, echo off.
std::optional<QString> ReadPasswordFromTerminal();

// The key the database opens with: at once when no password is set, else
// after the right password. Nothing, with the reason on err, when the
// command must not go on.
std::optional<QString> LoginFromTerminal(QSettings& profile, const PasswordReader& readPassword,
                                         std::FILE* err);
