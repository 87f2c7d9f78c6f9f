#pragma once
// A prompt back end for tests: it records every alert, text prompt and file
// dialog it is shown and answers from a script of answers queued beforehand.
// A question with no answer left fails the test and is answered as
// dismissed, so no test ever waits for a user.
#include "core/promptbackend.h"
#include "core/prompts.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class ScriptedPromptBackend : public PromptBackend
{
public:
    // Installs a new scripted back end for the lifetime of the returned pointer's
    // test; call Prompts::setBackend(nullptr) afterwards.
    static std::shared_ptr<ScriptedPromptBackend> install()
    {
        auto backend = std::make_shared<ScriptedPromptBackend>();
        Prompts::setBackend(backend);
        return backend;
    }

    Button showAlert(const Alert &alert) override
    {
        alerts.push_back(alert);
        if (alertAnswers.empty()) {
            ADD_FAILURE() << "unexpected alert: " << alert.message.toStdString();
            return Button::Dismissed;
        }
        const Button answer = alertAnswers.front();
        alertAnswers.pop_front();
        return answer;
    }

    TextAnswer showTextPrompt(const TextPrompt &prompt) override
    {
        textPrompts.push_back(prompt);
        if (textAnswers.empty()) {
            ADD_FAILURE() << "unexpected text prompt: " << prompt.label.toStdString();
            return {prompt.defaultText, QStringLiteral("Cancel")};
        }
        TextAnswer answer = textAnswers.front();
        textAnswers.pop_front();
        return answer;
    }

    std::shared_ptr<FolderItem> showFileDialog(const FileDialog &dialog) override
    {
        fileDialogs.push_back(dialog);
        if (fileAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << dialog.title.toStdString();
            return nullptr;
        }
        auto answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }

    std::deque<Button> alertAnswers;
    std::deque<TextAnswer> textAnswers;
    std::deque<std::shared_ptr<FolderItem>> fileAnswers;

    std::vector<Alert> alerts;
    std::vector<TextPrompt> textPrompts;
    std::vector<FileDialog> fileDialogs;
};
