/*
 * Recolours changed lines in short timer slices and carries a changed end context into the lines
 * below. Each step takes the most urgent work: old segments to free, a long line in pieces, a walk
 * under way, then the lowest number in mChanged. colour() either finishes a line at once or parks
 * it in mPending, and in both cases a continuation receives the end context and sets up or
 * advances the walk. mChanged is shared with the creator, so numbers added between slices join the
 * current pass.
 */
#include "editor/linehighlighter.h"

#include "editor/gapbuffer.h"
#include "editor/linemanager.h"
#include "editor/messagecenter.h"
#include "platform/clock.h"

#include <algorithm>

// No line is coloured before this returns, since Run() only starts the timer. The object must be
// held by a shared_ptr, because both message methods do nothing when weak_from_this() is empty.
std::shared_ptr<LineHighlighter> LineHighlighter::create(std::weak_ptr<HighlighterOwner> owner,
                                                         HighlightDefinitionPtr definition,
                                                         std::shared_ptr<ChangedLines> changedLines,
                                                         std::shared_ptr<GapBuffer> buffer,
                                                         std::shared_ptr<LineManager> lines)
{
    auto highlighter = std::make_shared<LineHighlighter>(std::move(owner), std::move(definition),
                                                         std::move(changedLines), std::move(buffer), std::move(lines));
    highlighter->Run();
    return highlighter;
}

LineHighlighter::LineHighlighter(std::weak_ptr<HighlighterOwner> owner, HighlightDefinitionPtr definition,
                                 std::shared_ptr<ChangedLines> changedLines, std::shared_ptr<GapBuffer> buffer,
                                 std::shared_ptr<LineManager> lines)
    : definition(std::move(definition)), mOwner(std::move(owner)), mChanged(std::move(changedLines)),
      mBuffer(std::move(buffer)), mLines(std::move(lines))
{
    mTimer.setInterval(0);
    QObject::connect(&mTimer, &QTimer::timeout, [this] { runSlice(); });
}

// Without a definition there is nothing to colour, so the marked lines are dropped and no end
// message is sent. The folding setting is read once here and holds for the whole pass.
void LineHighlighter::Run()
{
    if (mRunning)
        return;
    const std::shared_ptr<HighlighterOwner> owner = mOwner.lock();
    if (!owner)
        return;
    if (!definition) {
        mChanged->clear();
        return;
    }
    mFolding = owner->EnableLineFoldings();
    mWalk = Walk::None;
    mRunning = true;
    mTimer.start();
}

// Leaves mChanged alone, so the numbers still in it are taken up by the next Run().
void LineHighlighter::Kill()
{
    mTimer.stop();
    mRunning = false;
    mWalk = Walk::None;
    mCarried.reset();
    mOldEnd.reset();
    mPending.reset();
    mDiscarded = {};
}

void LineHighlighter::runSlice()
{
    if (!mRunning)
        return;
    const double until = Clock::microseconds() + mBudget;
    mStepsInSlice = 0;
    mEndSlice = false;
    // The time is checked after a step, so even a tiny budget gets one step done. mRunning is read
    // again each time because a step can lead to Kill().
    while (mRunning && step()) {
        ++mStepsInSlice;
        if (mEndSlice || Clock::microseconds() >= until)
            break;
    }
    if (auto owner = mOwner.lock())
        owner->SliceDone();
}

// Returns false only when the pass has ended. A pending line goes before the walk because the walk
// needs its end context.
bool LineHighlighter::step()
{
    if (!mDiscarded.empty()) {
        // From the back, so that nothing moves; the storage goes with the last part.
        mDiscarded.resize(mDiscarded.size() - std::min(mDiscarded.size(), kDiscardedPerStep));
        if (mDiscarded.empty())
            mDiscarded = {};
        return true;
    }
    if (mPending) {
        pieceStep();
        return true;
    }
    if (mWalk != Walk::None) {
        walkStep();
        return true;
    }
    if (mChanged->empty()) {
        finish();
        return false;
    }
    const int n = *mChanged->begin();
    // Erased before the colouring, so that if the number is back in the set later, pieceStep()
    // knows the line was edited meanwhile.
    mChanged->erase(mChanged->begin());
    highlightChanged(n);
    return true;
}

void LineHighlighter::colour(int n, const TextLinePtr &line, const HighlightContextPtr &start,
                             std::function<void(const HighlightContextPtr &)> then)
{
    // With pieces of 2048, a line of 4096 units is done at once and one of 4097 goes to mPending.
    // There is one such slot; step() empties it before anything else can call this.
    if (line->length() <= 2 * kPieceLength) {
        then(line->Highlight(definition.get(), *mBuffer, start, Color()));
        return;
    }
    Pending pending;
    pending.line = n;
    pending.textLine = line;
    pending.colouring.context = start;
    pending.then = std::move(then);
    mPending = std::move(pending);
}

void LineHighlighter::pieceStep()
{
    Pending &pending = *mPending;
    // An edit of the line since its colouring began starts it again.
    if (mLines->getLine(pending.line) != pending.textLine || mChanged->count(pending.line) > 0
        || pending.colouring.position > pending.textLine->length()) {
        mChanged->insert(pending.line);
        mPending.reset();
        // The walk ends too, since highlightChanged() will start a new one from this line's new
        // end.
        mWalk = Walk::None;
        return;
    }
    if (!pending.colouring.done) {
        const std::shared_ptr<HighlighterOwner> owner = mOwner.lock();
        TextMeasure *measure = owner ? owner->textMeasure() : nullptr;
        pending.textLine->HighlightPiece(definition.get(), *mBuffer, pending.colouring, kPieceLength, measure,
                                         measure && owner->showsLineEnds());
        return;
    }
    // Taking the segments opens a slice of its own and ends it, since the
    // new segments are shown at its end.
    if (mStepsInSlice > 0) {
        mEndSlice = true;
        return;
    }
    mEndSlice = true;
    pending.textLine->AdoptColouring(definition.get(), *mBuffer, pending.colouring, kPieceLength);
    // Resetting mPending destroys what pending refers to, so all that is needed afterwards is
    // taken out first.
    const auto then = std::move(pending.then);
    const HighlightContextPtr end = pending.textLine->Context;
    mDiscarded = std::move(pending.colouring.words);
    mPending.reset();
    then(end);
}

void LineHighlighter::finish()
{
    Kill();
    HighlightingDone();
}

// A number whose line no longer exists is skipped. With no line before it, the line starts with no
// open context.
void LineHighlighter::highlightChanged(int n)
{
    const TextLinePtr line = mLines->getLine(n);
    if (!line)
        return;
    const TextLinePtr before = mLines->getLine(n - 1);
    // Kept now because the colouring overwrites it, and the continuation needs it to tell whether
    // an open context has vanished.
    const HighlightContextPtr oldEnd = line->Context;
    colour(n, line, before ? before->Context : nullptr, [this, n, line, oldEnd](const HighlightContextPtr &newEnd) {
        // An open block start needs mending only when its end is hidden, and
        // with nothing folded nothing is: the search for the block's end
        // would walk to the end of a long script at every key.
        if (mFolding && (line->folded || (line->isBlockStart && mLines->invisibleLines() > 0))) {
            const TextLinePtr endLine = mLines->getLine(mLines->nextBlockEndLine(n, true));
            // Toggling opens a folded line whose end shows or which lost its start mark, and folds
            // an open one whose end is hidden. The mark is set first because toggleLineFolding()
            // refuses a line without one.
            if (endLine
                && ((line->folded && endLine->visible) || (!line->folded && !endLine->visible)
                    || (line->folded && !line->isBlockStart))) {
                line->isBlockStart = true;
                mLines->toggleLineFolding(n);
            }
        }
        LineHighlighted(n);
        mWalkLine = n;
        if (newEnd) {
            mWalk = Walk::Forward;
            mCarried = newEnd;
        } else if (oldEnd) {
            mWalk = Walk::Backward;
            mCarried.reset();
            mOldEnd = oldEnd;
        }
    });
}

// Both walks move down the text, Backward included. Forward spreads a context that is now open;
// Backward clears one that no longer is.
void LineHighlighter::walkStep()
{
    const int n = ++mWalkLine;
    const TextLinePtr line = mLines->getLine(n);
    if (mWalk == Walk::Forward) {
        if (!line) {
            mWalk = Walk::None;
            return;
        }
        const auto afterLine = [this, n] {
            if (!mCarried) {
                mWalk = Walk::None;
                if (mLines->getLine(n + 1)) {
                    if (auto owner = mOwner.lock())
                        owner->InvalidateLine(n + 1);
                    mChanged->insert(n + 1);
                }
            }
        };
        if (line->Context != mCarried) {
            mChanged->erase(n);
            colour(n, line, mCarried, [this, n, afterLine](const HighlightContextPtr &end) {
                mCarried = end;
                LineHighlighted(n);
                afterLine();
            });
            return;
        }
        afterLine();
        return;
    }
    if (line && line->Context == mOldEnd) {
        mChanged->erase(n);
        colour(n, line, mCarried, [this, n](const HighlightContextPtr &end) {
            mCarried = end;
            LineHighlighted(n);
        });
        return;
    }
    mWalk = Walk::None;
    mOldEnd.reset();
    if (line) {
        mChanged->insert(n);
        if (auto owner = mOwner.lock())
            owner->InvalidateLine(n);
    }
}

void LineHighlighter::LineHighlighted(int line)
{
    const ObjectPtr owner = weak_from_this().lock();
    // This runs for each coloured line, so no message is built when nobody listens.
    if (!owner || !MessageCenter::hasReceivers(Variant(owner)))
        return;
    Message m(Variant(owner), owner);
    m.addInfo(1, 1);
    m.addInfo(2, line);
    MessageCenter::sendMessage(m);
}

void LineHighlighter::HighlightingDone()
{
    const ObjectPtr self = weak_from_this().lock();
    if (!self)
        return;
    // Allocated on the heap because a queued message is delivered after this method has returned.
    auto m = std::make_shared<Message>(Variant(self), self);
    m->addInfo(1, 0);
    MessageCenter::queueMessage(m);
}
