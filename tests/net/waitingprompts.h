#pragma once
// A prompt back end that waits for its answer as a real modal question
// does: in an event loop of its own, in which the network goes on, until
// the test answers it. It counts how many questions stand at once.
#include "core/promptbackend.h"
#include "core/prompts.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <vector>

class WaitingPromptBackend : public PromptBackend
{
public:
    // The user at the question: given it and the turns it has stood (a turn
    // every 5 ms), an answer, or none yet.
    using User = std::function<std::optional<Button>(const Alert &alert, int turns)>;

    Button showAlert(const Alert &alert) override
    {
        alerts.push_back(alert);
        if (standing > 0) {
            // A question asked from inside another's wait: the fault tested for.
            ++nested;
            return Button::Dismissed;
        }
        ++standing;
        QDeadlineTimer deadline(30000);
        std::optional<Button> answer;
        int turns = 0;
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (user)
                answer = user(alert, ++turns);
            if (answer || deadline.hasExpired())
                loop.quit();
        });
        look.start(5);
        loop.exec();
        --standing;
        if (!answer) {
            ADD_FAILURE() << "no answer came for: " << alert.message.toStdString();
            return Button::Dismissed;
        }
        return *answer;
    }
    TextAnswer showTextPrompt(const TextPrompt &prompt) override
    {
        ADD_FAILURE() << "unexpected text prompt: " << prompt.label.toStdString();
        return {prompt.defaultText, QStringLiteral("Cancel")};
    }
    std::shared_ptr<FolderItem> showFileDialog(const FileDialog &dialog) override
    {
        ADD_FAILURE() << "unexpected file dialog: " << dialog.title.toStdString();
        return nullptr;
    }

    User user;
    std::vector<Alert> alerts;
    int standing = 0;
    int nested = 0; // questions asked while another stood
};
