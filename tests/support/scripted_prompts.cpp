/*
 * Each prompt is answered in order: the request is recorded, the while-open action runs, then the
 * next queued answer is used. Without a queued answer, OK-only boxes get Ok and the rest get
 * m_default.
 */
#include "scripted_prompts.h"

PromptAnswer ScriptedPrompts::Answer(const PromptRequest& request) {
    m_requests.push_back(request);
    if (m_whileOpen)
        m_whileOpen(request);
    if (!m_answers.empty()) {
        const PromptAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    return request.buttons == PromptButtons::Ok ? PromptAnswer::Ok : m_default;
}

PromptFunction ScriptedPrompts::Function() {
    return [this](const PromptRequest& request) { return Answer(request); };
}

QStringList ScriptedPrompts::Texts() const {
    QStringList texts;
    for (const auto& r : m_requests)
        texts << r.text;
    return texts;
}
