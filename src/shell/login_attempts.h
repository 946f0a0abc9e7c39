#pragma once
// The rule of the login dialog: every attempt counts once; the right
// password opens the program, the tenth wrong one ends it.

#include <QString>
#include <functional>

enum class LoginOutcome { Accepted, Refused, TooManyAttempts };

class CLoginAttempts {
public:
    using VerifyFunction = std::function<bool(const QString& typed)>;

    explicit CLoginAttempts(VerifyFunction verify);

    LoginOutcome Attempt(const QString& typed);
    int Count() const { return m_count; }

    static constexpr int kMaxWrongAttempts = 9; // the tenth wrong attempt ends the login

private:
    VerifyFunction m_verify;
    int m_count = 0;
};
