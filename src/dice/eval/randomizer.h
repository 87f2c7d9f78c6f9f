#pragma once
// The program's one pseudo-random generator: seeded once with a Double,
// drawing uniform integers from a closed range. Tests seed it, or feed it a
// fixed sequence of draws that it hands out before it draws again.
#include <QList>
#include <functional>
#include <random>

class Randomizer
{
public:
    Randomizer();

    // Restarts the generator from a seed; equal seeds give equal draws.
    void SetSeed(double seed);
    double Seed() const { return mSeed; }

    // A uniform integer from low to high, both included. An empty range
    // (high below low) gives low.
    int InRange(int low, int high);
    // count draws of InRange(low, high) into out, in order: the same numbers
    // as count calls, without setting up the range for each.
    void FillInRange(int low, int high, int *out, qsizetype count);
    // A uniform Double in [0, 1).
    double Number();

    // Test seam: the next draws of InRange, used in order (each clamped into
    // the range asked for) before the generator draws again.
    void FeedDraws(const QList<int> &draws);
    void ClearFedDraws() { mFed.clear(); }

private:
    std::mt19937_64 mEngine;
    double mSeed = 0;
    QList<int> mFed;
};
