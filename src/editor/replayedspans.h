#pragma once
// The places an undone or redone step changed, kept as a few disjoint spans
// of the text as it is after each edit, so that an owner keeping its own
// copy of the text is told each place alone: one change from the first
// character touched to the last made a step with edits at both ends of
// megabytes hand over a copy of all of them. Edits near each other share a
// span, and past a few spans the nearest ones are joined, so that an owner
// is told a few changes however many edits the step held.
#include <QString>
#include <vector>

class ReplayedSpans
{
public:
    struct Span {
        // Characters [start, end) of the text now ...
        int start = 0;
        int end = 0;
        // ... replace this many of the text before the step.
        int removed = 0;
        // The text of [start, end) when one edit put exactly it there (shared,
        // not copied: megabytes for a paste redone); null when it must be read.
        QString inserted;
        bool known = false;
    };

    // Spans closer than this are joined: the characters between are told
    // again rather than an owner being told many small changes.
    static constexpr int kNear = 4096;
    static constexpr size_t kMostSpans = 8;

    // removed characters at offset were replaced by inserted characters,
    // text when it is at hand.
    void note(int offset, int removed, int inserted, const QString &text = QString());
    const std::vector<Span> &spans() const { return mSpans; }
    bool empty() const { return mSpans.empty(); }

private:
    void joinNearest();

    std::vector<Span> mSpans;
};
