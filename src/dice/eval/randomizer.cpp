#include "dice/eval/randomizer.h"

#include <algorithm>
#include <cstring>

Randomizer::Randomizer() : mEngine(std::random_device{}()) {}

void Randomizer::SetSeed(double seed)
{
    mSeed = seed;
    // The Double's bits seed the engine, so that every seed, fractions
    // included, gives its own sequence.
    quint64 bits = 0;
    static_assert(sizeof(bits) == sizeof(seed));
    std::memcpy(&bits, &seed, sizeof(bits));
    mEngine.seed(bits);
}

int Randomizer::InRange(int low, int high)
{
    if (high < low)
        return low;
    if (!mFed.isEmpty())
        return qBound(low, mFed.takeFirst(), high);
    return std::uniform_int_distribution<int>(low, high)(mEngine);
}

namespace {

// The distribution keeps no state between draws: one serves the whole set.
// Its step and the engine's are inlined here, where a large set of dice
// spends its time; the code and so the numbers are the library's own.
[[gnu::flatten]] void drawInto(std::mt19937_64 &engine, std::uniform_int_distribution<int> range, int *out,
                               qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        out[i] = range(engine);
}

} // namespace

void Randomizer::FillInRange(int low, int high, int *out, qsizetype count)
{
    if (high < low) {
        std::fill(out, out + count, low);
        return;
    }
    qsizetype i = 0;
    for (; i < count && !mFed.isEmpty(); ++i)
        out[i] = qBound(low, mFed.takeFirst(), high);
    drawInto(mEngine, std::uniform_int_distribution<int>(low, high), out + i, count - i);
}

double Randomizer::Number() { return std::generate_canonical<double, 53>(mEngine); }

void Randomizer::FeedDraws(const QList<int> &draws) { mFed.append(draws); }
