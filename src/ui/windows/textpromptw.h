#pragma once
// Asks for one text under a label, either modally (Show with a parent or
// none, answering a TextPromptClass) or without blocking through a reply
// token (the text arrives in the requester's DataAvailable). The window's
// height picks the field: below 150 pixels one line with the default text
// selected, from 150 on several lines with a scroll bar.
#include "model/vl_datanotifier.h"
#include "ui/windows/undowindowclass.h"

#include <memory>

class QLabel;
class QPushButton;
class SelectAllEditField;

// The answer of the modal form: the text and the button that closed the
// prompt ("Okay", "Cancel" or "AlternateButton"; "Cancel" when it closed
// any other way).
class TextPromptClass
{
public:
    QString theText;
    QString ButtonPressed = QStringLiteral("Cancel");
};

class TextPromptW : public UndoWindowClass
{
    Q_OBJECT
public:
    explicit TextPromptW(QWidget *parent = nullptr);

    // Modal: returns when the prompt has closed.
    std::shared_ptr<TextPromptClass> Show(QWidget *parent, const QString &defaultText, const QString &label, int width,
                                          int height);
    // Not modal: returns at once; OK returns the token with the text.
    void Show(const DataNotifierPtr &notifier, const QString &defaultText, const QString &label, int width,
              int height);

    SelectAllEditField *TextEF = nullptr;
    QPushButton *OkayB = nullptr;
    QPushButton *CancelB = nullptr;
    QLabel *LabelST = nullptr;
    SelectAllEditField *sm_TextEF = nullptr;
    QPushButton *AlternateB = nullptr;

protected:
    void SetupWindow(const QString &defaultText, const QString &label, int width, int height);
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::shared_ptr<TextPromptClass> tp;
    DataNotifierPtr returnData;

private:
    void OkayB_Action();
    void finish(const QString &button);
    void layOut();
};
