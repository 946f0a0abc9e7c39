#include "login_attempts.h"

#include <utility>

CLoginAttempts::CLoginAttempts(VerifyFunction verify) : m_verify(std::move(verify)) {}

LoginOutcome CLoginAttempts::Attempt(const QString& typed) {
    ++m_count;
    if (m_verify && m_verify(typed))
        return LoginOutcome::Accepted;
    return m_count > kMaxWrongAttempts ? LoginOutcome::TooManyAttempts : LoginOutcome::Refused;
}
