#include "editor/linehighlighter.h"

#include "editor/gapbuffer.h"
#include "editor/linemanager.h"
#include "editor/messagecenter.h"
#include "platform/clock.h"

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

void LineHighlighter::Kill()
{
    mTimer.stop();
    mRunning = false;
    mWalk = Walk::None;
    mCarried.reset();
    mOldEnd.reset();
}

void LineHighlighter::runSlice()
{
    if (!mRunning)
        return;
    const double until = Clock::microseconds() + mBudget;
    while (mRunning && step()) {
        if (Clock::microseconds() >= until)
            break;
    }
    if (auto owner = mOwner.lock())
        owner->SliceDone();
}

bool LineHighlighter::step()
{
    if (mWalk != Walk::None) {
        walkStep();
        return true;
    }
    if (mChanged->empty()) {
        finish();
        return false;
    }
    const int n = *mChanged->begin();
    mChanged->erase(mChanged->begin());
    highlightChanged(n);
    return true;
}

void LineHighlighter::finish()
{
    Kill();
    HighlightingDone();
}

void LineHighlighter::highlightChanged(int n)
{
    const TextLinePtr line = mLines->getLine(n);
    if (!line)
        return;
    const TextLinePtr before = mLines->getLine(n - 1);
    const HighlightContextPtr oldEnd = line->Context;
    const HighlightContextPtr newEnd =
        line->Highlight(definition.get(), *mBuffer, before ? before->Context : nullptr, Color());
    if (mFolding && (line->isBlockStart || line->folded)) {
        const TextLinePtr endLine = mLines->getLine(mLines->nextBlockEndLine(n, true));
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
}

void LineHighlighter::walkStep()
{
    const int n = ++mWalkLine;
    const TextLinePtr line = mLines->getLine(n);
    if (mWalk == Walk::Forward) {
        if (!line) {
            mWalk = Walk::None;
            return;
        }
        if (line->Context != mCarried) {
            mCarried = line->Highlight(definition.get(), *mBuffer, mCarried, Color());
            LineHighlighted(n);
            mChanged->erase(n);
        }
        if (!mCarried) {
            mWalk = Walk::None;
            if (mLines->getLine(n + 1)) {
                if (auto owner = mOwner.lock())
                    owner->InvalidateLine(n + 1);
                mChanged->insert(n + 1);
            }
        }
        return;
    }
    if (line && line->Context == mOldEnd) {
        mChanged->erase(n);
        mCarried = line->Highlight(definition.get(), *mBuffer, mCarried, Color());
        LineHighlighted(n);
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
    auto m = std::make_shared<Message>(Variant(self), self);
    m->addInfo(1, 0);
    MessageCenter::queueMessage(m);
}
