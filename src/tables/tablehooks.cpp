/*
 * Holds the roll engine, the table file lookup and the random source that are installed from
 * outside, and passes calls on to them. Each sits in a function-local static, created on first
 * use, so installing one does not depend on the initialisation order of other globals.
 */
#include "tables/tablehooks.h"

#include <cmath>
#include <random>

namespace Tables {

namespace {

std::shared_ptr<RollEngine> &engineSlot()
{
    static std::shared_ptr<RollEngine> engine;
    return engine;
}

TableFileLookup &lookupSlot()
{
    static TableFileLookup lookup;
    return lookup;
}

UniformSource &randomSlot()
{
    static UniformSource source;
    return source;
}

double ownDraw()
{
    static std::mt19937_64 generator{std::random_device{}()};
    return std::generate_canonical<double, 53>(generator);
}

} // namespace

void SetRollEngine(std::shared_ptr<RollEngine> engine) { engineSlot() = std::move(engine); }

RollEngine *InstalledRollEngine() { return engineSlot().get(); }

void SetTableFileLookup(TableFileLookup lookup) { lookupSlot() = std::move(lookup); }

Variant LookUpTableFile(const QString &fileName, GeneralinfoPtr &header, const Variant &parent)
{
    if (!lookupSlot())
        return {};
    return lookupSlot()(fileName, header, parent);
}

void SetRandomSource(UniformSource source) { randomSlot() = std::move(source); }

double DrawUniform()
{
    // The negated comparison below also catches NaN, which fails every ordering test, and turns it
    // into 0. A draw of 1 or more becomes the largest double below 1.
    const double draw = randomSlot() ? randomSlot()() : ownDraw();
    // generate_canonical may round up to 1.0, and an installed source is not ours.
    if (!(draw >= 0.0))
        return 0.0;
    if (draw >= 1.0)
        return std::nextafter(1.0, 0.0);
    return draw;
}

} // namespace Tables
