#pragma once
// The back end through which the running program puts its modal questions:
// QMessageBox alerts, the program's own text prompt, and QFileDialog file
// and folder choosers. The application installs it at start-up; tests keep
// a scripted back end instead.
#include "core/promptbackend.h"

class QtPromptBackend : public PromptBackend
{
public:
    Button showAlert(const Alert &alert) override;
    TextAnswer showTextPrompt(const TextPrompt &prompt) override;
    std::shared_ptr<FolderItem> showFileDialog(const FileDialog &dialog) override;

    // Installs a new QtPromptBackend as the Prompts back end.
    static void Install();
};
