/*
 * Sorts text changes into undo steps by comparing the new text with the last one seen. Two states
 * are kept: the base, from before the open run, and the last seen state, which takeIn moves along
 * with each change merged into the run. HandleChange records the base when a change comes with no
 * run open, then either extends a run or ends it through endRun. A run position of 0 means that no
 * run is open.
 */
#include "ui/controls/textchangeanalysis.h"

#include "core/globalmodule.h"

namespace {

// Whether a without its p-th character (counted from 1) is b.
bool withoutCharEquals(const QString &a, const QString &b, int p)
{
    if (a.size() != b.size() + 1 || p < 1 || p > a.size())
        return false;
    return QStringView(a).left(p - 1) == QStringView(b).left(p - 1) && QStringView(a).mid(p) == QStringView(b).mid(p - 1);
}

} // namespace

void TextChangeAnalysis::AddUndoItem(bool takeAsBase)
{
    if (!AllowUndo)
        return;
    // The position decides which state is recorded, so it may be cleared only after this.
    if (myLastEditPosition != 0)
        mHost.recordUndoPoint(myLastEditText, myLastEditTextData, myLastEditCursorPosition);
    else
        mHost.recordUndoPoint(myLastState_Text, myLastState_TextStyleData, myLastState_CursorPosition);
    if (takeAsBase) {
        myLastState_CursorPosition = mHost.currentCaret();
        myLastState_Text = mHost.currentText();
        myLastState_TextStyleData = mHost.currentStyleData();
    }
    myLastEditPosition = 0;
    myLastEditCursorPosition = myLastState_CursorPosition;
    myLastEditText = myLastState_Text;
    myLastEditTextData = myLastState_TextStyleData;
}

void TextChangeAnalysis::StyledTextChanged()
{
    myLastEditPosition = 0;
    myLastEditText = mHost.currentText();
    myLastEditTextData = mHost.currentStyleData();
    myLastEditCursorPosition = myLastState_CursorPosition = mHost.currentCaret();
    myLastState_Text = myLastEditText;
    myLastState_TextStyleData = myLastEditTextData;
}

// Moves the last seen state only; the base stays as it was before the run.
void TextChangeAnalysis::takeIn(const QString &text)
{
    myLastEditText = text;
    myLastEditTextData = mHost.currentStyleData();
    myLastEditCursorPosition = mHost.currentCaret();
}

void TextChangeAnalysis::endRun(bool runWasOpen)
{
    // The state just before the present change becomes the base, so it is what gets recorded even
    // if the position is already 0.
    if (runWasOpen) {
        myLastState_CursorPosition = myLastEditCursorPosition;
        myLastState_Text = myLastEditText;
        myLastState_TextStyleData = myLastEditTextData;
    }
    AddUndoItem(true);
    myLastEditPosition = 0;
}

// Typing over a selection: from "hello big" to "hello X", the first and the last difference both
// fall on character 7 of the shorter text. The pair becomes "hello X" and "hello ", which the
// caller handles as one typed character.
bool TextChangeAnalysis::reduceReplacement(QString &a, QString &b, int &lenOld, int &lenNew)
{
    const int m = int(b.size()), M = int(a.size());
    int i = 1;
    while (i <= m && b.at(i - 1) == a.at(i - 1))
        ++i;
    int j = 0;
    for (int k = m; k >= 1; --k) {
        if (b.at(k - 1) != a.at(M - m + k - 1)) {
            j = k;
            break;
        }
    }
    // When the shorter text is empty or a plain beginning of the longer one, i passes m and there
    // is nothing to reduce.
    if (!(i <= m && j >= 1 && i == j))
        return false;
    AddUndoItem(false);
    a = b;
    b = QString(a).remove(i - 1, 1);
    myLastEditPosition = 0;
    lenNew = int(a.size());
    lenOld = int(b.size());
    return true;
}

void TextChangeAnalysis::HandleChange()
{
    if (!AllowUndo)
        return;
    const QString t = mHost.currentText();
    if (mHost.windowIsUndoing()) {
        myLastEditPosition = 0;
        myLastEditText = myLastState_Text = t;
        myLastEditTextData = myLastState_TextStyleData = mHost.currentStyleData();
        myLastState_CursorPosition = 0;
        return;
    }
    // The toolkit also reports changes of formatting alone; these add no step here.
    if (t == myLastEditText)
        return;
    const bool runWasOpen = myLastEditPosition != 0;
    if (!runWasOpen)
        AddUndoItem(false);
    int lenOld = int(myLastEditText.size()), lenNew = int(t.size());
    QString a = lenNew < lenOld ? myLastEditText : t;
    QString b = lenNew < lenOld ? t : myLastEditText;
    if (std::abs(lenOld - lenNew) != 1 && !reduceReplacement(a, b, lenOld, lenNew))
        return endRun(runWasOpen);
    const int caret = mHost.currentCaret();
    if (myLastEditPosition == 0) {
        if (lenNew < lenOld) {
            if (!withoutCharEquals(a, b, caret + 1))
                return endRun(runWasOpen);
            myLastEditType = Deleting;
            // One too high on purpose, as the check below lowers it. Backspace on "abc" leaves the
            // caret at 2, so the position starts at 4 and becomes 3, the place of the removed "c".
            myLastEditPosition = caret + 2;
        } else {
            myLastEditType = Typing;
            myLastEditPosition = caret - 1;
        }
    }
    switch (myLastEditType) {
    case Deleting:
        if (!(a == myLastEditText && b == t))
            return endRun(runWasOpen);
        // Backspace removes the character before the last removed one and lowers the position; a
        // forward delete removes the one now at the same place and keeps it.
        if (withoutCharEquals(a, b, myLastEditPosition - 1))
            --myLastEditPosition;
        else if (!withoutCharEquals(a, b, myLastEditPosition))
            return endRun(runWasOpen);
        break;
    case Typing:
        // The new character must follow the run's last one directly. In an empty field the first
        // leaves the caret at 1: the position starts at 0, character 1 is checked, and it becomes
        // 1.
        if (!withoutCharEquals(a, b, myLastEditPosition + 1))
            return endRun(runWasOpen);
        ++myLastEditPosition;
        break;
    default:
        GlobalModule::xERROR(QStringLiteral("SelectAllEditField.HandleChange: Unkonwn lastEditType (")
                             + QString::number(myLastEditType) + QLatin1Char(')'));
        break;
    }
    takeIn(t);
}
