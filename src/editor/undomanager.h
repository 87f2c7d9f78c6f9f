#pragma once
// An editor field's undo and redo stacks. Actions of one user gesture share
// a non-zero event id and are undone and redone as one step. The text is
// dirty when the undo position differs from the one remembered at the last
// save (ResetDirtyFlag).
#include "editor/undoableactions.h"

#include <functional>
#include <vector>

class UndoManager
{
public:
    // Called after the stacks change so the application can refresh its
    // Undo and Redo menu items; empty until the application fills it.
    static void setMenuRefreshHook(std::function<void()> hook);

    void Push(const UndoableActionPtr &action);
    void Undo();
    void Redo();
    void Undo(int eventID);
    void Redo(int eventID);
    void Reset();
    bool isDirty() const;
    void ResetDirtyFlag();
    bool isUndoing() const { return mUndoing; }
    bool CanUndo() const { return !mUndoStack.empty(); }
    bool CanRedo() const { return !mRedoStack.empty(); }

private:
    struct Entry {
        UndoableActionPtr action;
        quint64 serial;
    };
    // Moves the top actions with eventID from one stack to the other, running each.
    void step(std::vector<Entry> &from, std::vector<Entry> &to, int eventID, bool undo);
    quint64 position() const { return mUndoStack.empty() ? 0 : mUndoStack.back().serial; }

    std::vector<Entry> mUndoStack;
    std::vector<Entry> mRedoStack;
    bool mUndoing = false;
    quint64 mNextSerial = 1;
    quint64 mSavedPosition = 0;
};
