#pragma once
// The update window's explanation: plain text that wraps at word
// boundaries, and inside a word too long for a line (an address), and
// scrolls when it is longer than its place, so nothing of it is cut off.
#include <QPlainTextEdit>

class ExplanationText : public QPlainTextEdit
{
public:
    explicit ExplanationText(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return toPlainText(); }
};
