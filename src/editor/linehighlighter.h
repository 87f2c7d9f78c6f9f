#pragma once
// Re-highlights the changed lines of one editor field in idle time: a
// zero-interval timer on the GUI loop runs lines (and the steps of the walks
// that carry an open context into the following lines) for a few
// milliseconds per slice, lowest line first. Each highlighted line is told
// at once on the message bus (code 1), the end of a pass queued (code 0).
#include "editor/highlightdefinition.h"
#include "editor/textline.h"
#include "platform/object.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class GapBuffer;
class LineManager;
class TextMeasure;

// What the highlighter asks of its field, which it holds weakly.
class HighlighterOwner
{
public:
    virtual ~HighlighterOwner() = default;
    virtual bool EnableLineFoldings() const = 0;
    virtual void InvalidateLine(int index) = 0;
    // Told at the end of every slice, so the rows marked in it can be shown.
    virtual void SliceDone() {}
    // What the field measures its text with, and whether it shows line ends
    // as characters: a long line coloured in pieces is measured piece by
    // piece, so that showing it after costs no pass over the whole line.
    // Null for a field that does not show its text.
    virtual TextMeasure *textMeasure() { return nullptr; }
    virtual bool showsLineEnds() const { return false; }
};

using ChangedLines = std::set<int>;

class LineHighlighter : public Object
{
public:
    // Made through create(), which starts it at once.
    static std::shared_ptr<LineHighlighter> create(std::weak_ptr<HighlighterOwner> owner,
                                                   HighlightDefinitionPtr definition,
                                                   std::shared_ptr<ChangedLines> changedLines,
                                                   std::shared_ptr<GapBuffer> buffer,
                                                   std::shared_ptr<LineManager> lines);
    LineHighlighter(std::weak_ptr<HighlighterOwner> owner, HighlightDefinitionPtr definition,
                    std::shared_ptr<ChangedLines> changedLines, std::shared_ptr<GapBuffer> buffer,
                    std::shared_ptr<LineManager> lines);
    QString className() const override { return QStringLiteral("LineHighlighter"); }

    HighlightDefinitionPtr definition;

    void Run();
    void Kill();
    bool isRunning() const { return mRunning; }
    // 0 running, 4 not running.
    int State() const { return mRunning ? 0 : 4; }
    // One slice of work: lines and walk steps until the budget is spent.
    void runSlice();
    void setSliceBudget(double microseconds) { mBudget = microseconds; }

private:
    enum class Walk { None, Forward, Backward };
    // Lines longer than this are coloured a piece per step.
    static constexpr int kPieceLength = 2048;
    // The old segments of a long line let go per step: about what a piece
    // makes.
    static constexpr size_t kDiscardedPerStep = 4096;

    // A long line being coloured piece by piece, and what follows its end.
    struct Pending {
        int line = 0;
        TextLinePtr textLine;
        TextLine::Colouring colouring;
        std::function<void(const HighlightContextPtr &)> then;
    };

    bool step();
    void pieceStep();
    // Colours line n from the context start, then runs then with the context
    // open at its end: at once for a short line, after its last piece for a
    // long one.
    void colour(int n, const TextLinePtr &line, const HighlightContextPtr &start,
                std::function<void(const HighlightContextPtr &)> then);
    void highlightChanged(int n);
    void walkStep();
    void LineHighlighted(int line);
    void HighlightingDone();
    void finish();

    std::weak_ptr<HighlighterOwner> mOwner;
    std::shared_ptr<ChangedLines> mChanged;
    std::shared_ptr<GapBuffer> mBuffer;
    std::shared_ptr<LineManager> mLines;
    QTimer mTimer;
    bool mRunning = false;
    bool mFolding = false;
    double mBudget = 4000;
    Walk mWalk = Walk::None;
    int mWalkLine = 0;
    HighlightContextPtr mCarried;
    HighlightContextPtr mOldEnd;
    std::optional<Pending> mPending;
    // The segments a long line had before its colouring, let go a part per
    // step: freeing them at once took longer than a slice.
    std::vector<TextSegment> mDiscarded;
    int mStepsInSlice = 0;
    bool mEndSlice = false;
};

using LineHighlighterPtr = std::shared_ptr<LineHighlighter>;
