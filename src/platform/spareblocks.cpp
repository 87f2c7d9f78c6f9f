#include "platform/spareblocks.h"

#include "platform/memory.h"

#include <algorithm>
#include <utility>

namespace {

qsizetype roomOf(const QString &block)
{
    return block.isNull() ? 0 : block.capacity();
}

} // namespace

void SpareBlocks::keep(const QString &text)
{
    if (roomOf(text) < kLeast || text.capacity() - text.size() < text.size() / 8)
        return;
    for (const QString &block : mBlocks)
        if (block.constData() == text.constData())
            return;
    // The smallest block (or an empty place) gives way.
    QString *smallest = std::ranges::min_element(mBlocks, {}, roomOf);
    if (roomOf(*smallest) < text.capacity())
        *smallest = text;
}

QString SpareBlocks::take(qsizetype capacity)
{
    // The smallest block that is free and large enough: a larger one may
    // serve a larger text later.
    if (capacity < kLeast)
        return QString();
    QString *best = nullptr;
    for (QString &block : mBlocks)
        if (roomOf(block) >= capacity && block.isDetached() && (!best || block.capacity() < best->capacity()))
            best = &block;
    if (!best)
        return QString();
    QString taken = std::exchange(*best, QString());
    taken.resize(0); // the block stays: a detached string keeps its capacity
    return taken;
}

QString SpareBlocks::takeOrMake(qsizetype size, qsizetype extra)
{
    QString block = take(size + extra);
    return block.isNull() ? Memory::WithRoom(QString(), size) : block;
}

void SpareBlocks::release(const QString &text)
{
    for (QString &block : mBlocks)
        if (!block.isNull() && block.constData() == text.constData())
            block = QString();
}

bool SpareBlocks::isEmpty() const
{
    return std::ranges::all_of(mBlocks, [](const QString &block) { return block.isNull(); });
}
