#pragma once
// The caret's blink timer of one editor field: every 500 ms it asks the field
// to repaint when the caret's line is on screen. It holds the field weakly,
// so a field that goes away leaves a timer that does nothing.
#include <QPointer>
#include <QTimer>

class CodeEditField;

class CaretBlinker
{
public:
    explicit CaretBlinker(CodeEditField *field);

    // 0 off, 2 repeating; the period stays 500 ms.
    void setMode(int mode);
    int mode() const { return mTimer.isActive() ? 2 : 0; }
    // Begins a new blink period when the timer runs.
    void Reset();
    // One tick, as the timer gives it.
    void Action();

private:
    QPointer<CodeEditField> mField;
    QTimer mTimer;
};
