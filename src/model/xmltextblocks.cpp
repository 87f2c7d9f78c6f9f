/*
 * Measures the stretches between "<" bytes, reserves one string for each stretch of kLong bytes or
 * more, then writes into those strings page by page. Each step() does one slice and keeps its
 * place in the members, so it is called until it returns false, and the blocks are taken after
 * that. No string is reserved before the scan has ended.
 */
#include "model/xmltextblocks.h"

#include "platform/memory.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace XMLmodule::detail {

TextBlocks::TextBlocks(QByteArray bytes) : mBytes(std::move(bytes)), mSize(mBytes.size()) {}

double TextBlocks::fraction() const
{
    const double scanned = mSize > 0 ? double(mScanned) / double(mSize) : 1;
    // With 5 of 10 characters ready this gives 0.75; with no blocks at all it gives 1 once the
    // scan is over.
    return mScanned < mSize ? scanned / 2 : 0.5 + (mRoom > 0 ? double(mReady) / double(mRoom) / 2 : 0.5);
}

bool TextBlocks::step()
{
    const qsizetype size = mSize;
    if (mScanned < size) {
        // The stretches between one "<" and the next hold a text at most
        // that long (a CDATA section or a comment may part one: its block is
        // then too small and goes unused).
        const char *data = mBytes.constData();
        const qsizetype end = std::min(size, mScanned + kSlice);
        for (const char *at = data + mScanned; at < data + end;) {
            const auto *next = static_cast<const char *>(std::memchr(at, '<', size_t(data + end - at)));
            if (!next)
                break;
            // The length counts from the "<", tag included. mMarkup outlives the slice, so a text
            // crossing a slice's edge is still measured whole.
            if (next - data - mMarkup >= kLong)
                mLengths.push_back(next - data - mMarkup);
            mMarkup = next - data;
            at = next + 1;
        }
        mScanned = end;
        if (mScanned < size)
            return true;
        // mSize keeps the count after the bytes are let go, so later calls go straight to the
        // touching.
        mBytes = QByteArray();
        for (const qsizetype length : mLengths) {
            QString block;
            block.reserve(length + 1);
            Memory::AdviseLargePages(block.data(), size_t(block.capacity()) * sizeof(QChar));
            mRoom += block.capacity();
            mBlocks.push_back(std::move(block));
        }
        return !mBlocks.empty();
    }
    // A write a page touches each page.
    qsizetype budget = kReadySlice;
    constexpr qsizetype kPage = 4096 / qsizetype(sizeof(QChar));
    while (budget > 0 && mBlock < mBlocks.size()) {
        QString &block = mBlocks[mBlock];
        QChar *data = block.data();
        const qsizetype end = std::min(block.capacity(), mTouched + budget);
        for (qsizetype at = mTouched; at < end; at += kPage)
            data[at] = QChar(0);
        budget -= end - mTouched;
        mReady += end - mTouched;
        mTouched = end;
        // Budget left from a finished block goes to the next one in the same step.
        if (mTouched >= block.capacity()) {
            ++mBlock;
            mTouched = 0;
        }
    }
    return mBlock < mBlocks.size();
}

} // namespace XMLmodule::detail
