#pragma once
// A dice set changed here whose file another copy of the program (or another
// window) wrote since this program last read or wrote it is never written
// over that file unasked.
//
// A write that the user's own action makes (a custom button made or edited,
// a roll or a script the user runs, a drop) is held back, and once the
// action is done, from the event loop and while no dialog or question is
// open, the user is asked once, naming the file, over the window the action
// came from: Yes writes the set over the file; No leaves the file as the
// other wrote it, and further writes are held back unasked until the file
// changes again (the quit asks again), the first of them naming the file in
// the message console once; Escape decides nothing, and the next
// such write asks again. Any other write (a timer, a message of a peer, a
// refresh) asks nothing: the set keeps its change here, and the message
// console names the file once.
#include "dice/sets/dicesetclass.h"
#include "platform/folderitem.h"

#include <QPointer>

class QObject;

namespace Cache_DiceSets {

// The writes made while one lives come from the user's own action; over is
// the window the action came from (null: the dice roller, or the front
// window). Scopes nest: the outermost one asks as it ends.
class UserWrites
{
public:
    explicit UserWrites(QObject *over = nullptr);
    ~UserWrites();
    UserWrites(const UserWrites &) = delete;
    UserWrites &operator=(const UserWrites &) = delete;
};

// For WriteDiceSetFile, about a set changed here whose file was written
// elsewhere since: True when the set is to be written over it now.
bool MayWriteOver(const DiceSetPtr &set, const FolderItemPtr &file);

// The set is written over its file by the writes made while one lives: the
// user chose so for the file as it stands.
class WritingOver
{
public:
    explicit WritingOver(const DiceSetPtr &set);
    ~WritingOver();
    WritingOver(const WritingOver &) = delete;
    WritingOver &operator=(const WritingOver &) = delete;

private:
    DiceSetPtr mBefore;
};

// The cache is about to read every file again: the changes of a set held
// back from a file written elsewhere go, and the console tells so.
void TellChangesReadOver();

// The questions still to ask are dropped: the quit asks about every such
// set itself.
void DropWaitingQuestions();
// Every question and answer is dropped with the cache.
void ForgetWriteOverAnswers();

} // namespace Cache_DiceSets
