#pragma once
// The one way the program talks to the user in a message box. The shell
// installs a QMessageBox-backed function; tests install a scripted recorder.
// The store only ever sees this function, so it runs without a window.

#include <QString>
#include <functional>

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct PromptRequest {
    QString text;
    QString caption;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
};

using PromptFunction = std::function<PromptAnswer(const PromptRequest&)>;

// The display name every message box of the main program carries.
inline const QString kAppCaption = QStringLiteral("Torvolan");

// Shows an OK-only message; returns what the prompt answered.
inline PromptAnswer ShowPrompt(const PromptFunction& prompt, const QString& text,
                               const QString& caption = kAppCaption,
                               PromptIcon icon = PromptIcon::Error,
                               PromptButtons buttons = PromptButtons::Ok) {
    if (!prompt)
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    return prompt(PromptRequest{text, caption, icon, buttons});
}
