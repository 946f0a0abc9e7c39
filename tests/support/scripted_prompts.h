#pragma once
// Answers message boxes from a script and records every request, so a test
// can check what the user would have been told and steer the answers.

#include "platform/clock.h"
#include "platform/prompt.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class ScriptedPrompts {
public:
    // Answers queued here are used in order; when none is left, OK-only
    // boxes answer Ok and boxes with a choice answer the default given here.
    void Queue(PromptAnswer answer) { m_answers.push_back(answer); }
    void SetDefault(PromptAnswer answer) { m_default = answer; }
    // Runs before each box is answered: what happens while the box is open.
    void SetWhileOpen(std::function<void(const PromptRequest&)> action) {
        m_whileOpen = std::move(action);
    }

    PromptAnswer Answer(const PromptRequest& request);
    PromptFunction Function();

    const std::vector<PromptRequest>& Requests() const { return m_requests; }
    QStringList Texts() const;
    void Clear() { m_requests.clear(); }

private:
    std::deque<PromptAnswer> m_answers;
    PromptAnswer m_default = PromptAnswer::Cancel;
    std::vector<PromptRequest> m_requests;
    std::function<void(const PromptRequest&)> m_whileOpen;
};

// A clock that always reads the given moment.
inline ClockFunction FixedClock(const QDateTime& now) {
    return [now] { return now; };
}
