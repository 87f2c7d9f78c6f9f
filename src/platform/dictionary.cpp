#include "platform/dictionary.h"

size_t Dictionary::foldedHash(QStringView key) noexcept
{
    size_t h = 0xcbf29ce484222325ULL;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        const char16_t lower = u < 128 ? ((u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u) : c.toCaseFolded().unicode();
        h = (h ^ lower) * 0x100000001b3ULL;
    }
    return h ^ (h >> 29);
}

bool Dictionary::sameKey(const QString &a, const QString &b) noexcept
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    if (pa == pb)
        return true;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = pa[i].unicode();
        char16_t y = pb[i].unicode();
        if (x == y)
            continue;
        if (x >= 128 || y >= 128)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (x >= 'A' && x <= 'Z')
            x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

namespace {

// Where a key string was last found in a bag of this size: bags of one class
// share their layout (they are copies of one prototype), so the same key
// string mostly sits at the same position. A hit is checked against the
// bag's own key, so a stale entry only costs the full search.
struct Memo {
    const QChar *data = nullptr;
    qsizetype size = -1;
    qsizetype bagSize = -1;
    int at = -1;
};
thread_local Memo gMemo[1024];

Memo &memoFor(const QString &key, qsizetype bagSize)
{
    const auto bits = reinterpret_cast<quintptr>(key.constData());
    return gMemo[((bits >> 3) ^ (bits >> 13) ^ quintptr(key.size()) ^ (quintptr(bagSize) * 0x9E37)) & 1023];
}

} // namespace

int Dictionary::find(const QString &key, size_t *hash) const
{
    const qsizetype bagSize = mEntries.size();
    Memo &memo = memoFor(key, bagSize);
    if (memo.data == key.constData() && memo.size == key.size() && memo.bagSize == bagSize
        && sameKey(mEntries.at(memo.at).key, key))
        return memo.at;
    int at = -1;
    if (mIndex.isEmpty()) {
        // Small bags: a case-blind compare that stops at the first differing
        // character is cheaper than hashing.
        for (qsizetype i = 0; i < mEntries.size(); ++i) {
            if (sameKey(mEntries.at(i).key, key)) {
                at = int(i);
                break;
            }
        }
    } else {
        const size_t folded = foldedHash(key);
        if (hash)
            *hash = folded;
        at = findHashed(key, folded);
    }
    if (at >= 0)
        memo = Memo{key.constData(), key.size(), bagSize, at};
    return at;
}

int Dictionary::findHashed(const QString &key, size_t hash) const
{
    const size_t mask = size_t(mIndex.size()) - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const int at = mIndex.at(qsizetype(slot));
        if (at < 0)
            return -1;
        const Entry &e = mEntries.at(at);
        if (e.hash == hash && sameKey(e.key, key))
            return at;
    }
}

Variant Dictionary::value(const QString &key, const Variant &fallback) const
{
    const int at = find(key);
    return at < 0 ? fallback : mEntries.at(at).value;
}

const Variant &Dictionary::valueRef(const QString &key) const
{
    static const Variant nil;
    const int at = find(key);
    return at < 0 ? nil : mEntries.at(at).value;
}

void Dictionary::setValue(const QString &key, const Variant &value)
{
    // A new key of an indexed bag is hashed once, by the search that missed
    // it; a bag that is not indexed yet needs no hashes (indexing makes them).
    size_t hash = 0;
    const int at = find(key, &hash);
    if (at >= 0) {
        mEntries[at].value = value;
        return;
    }
    mEntries.append(Entry{key, hash, value});
    addToIndex(int(mEntries.size()) - 1);
}

void Dictionary::addToIndex(int entry)
{
    if (mEntries.size() <= kScanLimit)
        return;
    // Keep the index at most half full.
    if (mIndex.size() < 2 * mEntries.size()) {
        rebuildIndex();
        return;
    }
    const size_t mask = size_t(mIndex.size()) - 1;
    size_t slot = mEntries.at(entry).hash & mask;
    while (mIndex.at(qsizetype(slot)) >= 0)
        slot = (slot + 1) & mask;
    mIndex[qsizetype(slot)] = entry;
}

void Dictionary::rebuildIndex()
{
    mIndex.clear();
    if (mEntries.size() <= kScanLimit)
        return;
    qsizetype size = 64;
    while (size < 4 * mEntries.size())
        size *= 2;
    mIndex.fill(-1, size);
    const size_t mask = size_t(size) - 1;
    for (qsizetype i = 0; i < mEntries.size(); ++i) {
        Entry &e = mEntries[i];
        e.hash = foldedHash(e.key); // entries stored while the bag was small have none yet
        size_t slot = e.hash & mask;
        while (mIndex.at(qsizetype(slot)) >= 0)
            slot = (slot + 1) & mask;
        mIndex[qsizetype(slot)] = int(i);
    }
}

bool Dictionary::remove(const QString &key)
{
    const int at = find(key);
    if (at < 0)
        return false;
    mEntries.removeAt(at);
    rebuildIndex();
    return true;
}

void Dictionary::clear()
{
    mEntries.clear();
    mIndex.clear();
}

QStringList Dictionary::keys() const
{
    QStringList out;
    out.reserve(mEntries.size());
    for (const auto &e : mEntries)
        out.append(e.key);
    return out;
}

QList<Variant> Dictionary::values() const
{
    QList<Variant> out;
    out.reserve(mEntries.size());
    for (const auto &e : mEntries)
        out.append(e.value);
    return out;
}
