#pragma once
// The undo half of the standard text field: follows every change of the
// field's text and decides which changes are merged into one undo step.
// Consecutive typing, consecutive Backspaces and consecutive forward deletes
// at one place form a run, recorded once when it begins with the contents
// from before it; every other change is a step of its own. Texts are
// compared exactly, so a change of letter case only is an edit too.
#include <QString>

// What the analysis needs of its field.
class TextChangeHost
{
public:
    virtual ~TextChangeHost() = default;
    virtual QString currentText() const = 0;
    virtual QString currentStyleData() const = 0;
    virtual int currentCaret() const = 0;
    // Whether the field's window is applying an undo or redo step.
    virtual bool windowIsUndoing() const = 0;
    // Hands an item restoring these contents to the field's window, when
    // that window keeps undo items and is not being filled by program code.
    virtual void recordUndoPoint(const QString &text, const QString &styleData, int caret) = 0;
};

class TextChangeAnalysis
{
public:
    explicit TextChangeAnalysis(TextChangeHost &host) : mHost(host) {}

    bool AllowUndo = true;

    // Records an undo point (the open run's last seen state, else the base)
    // and closes the run; with takeAsBase the current contents become the base.
    void AddUndoItem(bool takeAsBase);
    // Runs for every change of the text.
    void HandleChange();
    // After a style change: the current contents are base and last seen state.
    void StyledTextChanged();

    // 0: no run; otherwise the run's position, counted from 1.
    int lastEditPosition() const { return myLastEditPosition; }

private:
    enum EditType { None = 0, Typing = 1, Deleting = 2 };

    // Step 2.6: one character of the shorter text stands where the other
    // has a different stretch; turns it into a one-character insertion.
    bool reduceReplacement(QString &a, QString &b, int &lenOld, int &lenNew);
    void endRun(bool runWasOpen);
    void takeIn(const QString &text);

    TextChangeHost &mHost;
    QString myLastState_Text;
    QString myLastState_TextStyleData;
    int myLastState_CursorPosition = 0;
    int myLastEditPosition = 0;
    int myLastEditType = None;
    QString myLastEditText;
    QString myLastEditTextData;
    int myLastEditCursorPosition = 0;
};
