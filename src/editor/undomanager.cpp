/*
 * Keeps two stacks of recorded edits and moves entries between them as they are undone and redone.
 * While an entry runs, mUndoing makes Push() ignore the edits it causes, so replaying records
 * nothing new.
 */
#include "editor/undomanager.h"

namespace {

std::function<void()> &menuRefresh()
{
    static std::function<void()> hook;
    return hook;
}

void refreshMenus()
{
    if (menuRefresh())
        menuRefresh()();
}

} // namespace

void UndoManager::setMenuRefreshHook(std::function<void()> hook)
{
    menuRefresh() = std::move(hook);
}

void UndoManager::Push(const UndoableActionPtr &action)
{
    if (mUndoing || !action)
        return;
    mUndoStack.push_back(Entry{action, mNextSerial++});
    mRedoStack.clear();
    refreshMenus();
}

void UndoManager::step(std::vector<Entry> &from, std::vector<Entry> &to, int eventID, bool undo)
{
    if (from.empty())
        return;
    while (!from.empty()) {
        mUndoing = true;
        bool moved = false;
        if (from.back().action->EventID() == eventID) {
            Entry entry = from.back();
            from.pop_back();
            // On the other stack before it runs.
            to.push_back(entry);
            undo ? entry.action->Undo() : entry.action->Redo();
            moved = true;
        }
        mUndoing = false;
        // Event id 0 marks ungrouped actions, so one moves per call; other ids go on until an
        // entry with a different id is on top.
        if (!moved || eventID == 0)
            break;
    }
    refreshMenus();
}

void UndoManager::Undo(int eventID)
{
    step(mUndoStack, mRedoStack, eventID, true);
}

void UndoManager::Redo(int eventID)
{
    step(mRedoStack, mUndoStack, eventID, false);
}

void UndoManager::Undo()
{
    if (CanUndo())
        Undo(mUndoStack.back().action->EventID());
}

void UndoManager::Redo()
{
    if (CanRedo())
        Redo(mRedoStack.back().action->EventID());
}

void UndoManager::Reset()
{
    mUndoStack.clear();
    mRedoStack.clear();
    mUndoing = false;
    mSavedPosition = 0;
    refreshMenus();
}

bool UndoManager::isDirty() const
{
    // Serials are compared, not stack sizes: saved at serial 2, undoing to 1 is dirty and redoing
    // to 2 is not, while undoing and then pushing a new edit gives serial 3, dirty again at the
    // same depth.
    return position() != mSavedPosition;
}

void UndoManager::ResetDirtyFlag()
{
    mSavedPosition = position();
}
