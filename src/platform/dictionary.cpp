#include "platform/dictionary.h"

#include "platform/text.h"

#include <cstring>
#include <memory>

size_t Dictionary::foldedHash(QStringView key) noexcept
{
    size_t h = 0xcbf29ce484222325ULL;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        const char16_t lower = u < 128 ? Text::AsciiLower(u) : c.toCaseFolded().unicode();
        h = (h ^ lower) * 0x100000001b3ULL;
    }
    return h ^ (h >> 29);
}

bool Dictionary::sameKey(const QString &a, const QString &b) noexcept
{
    if (a.size() != b.size())
        return false;
    // A key read from a file is mostly spelt as the bag's own: the same
    // characters are told in one comparison, without folding.
    if (a.constData() == b.constData() || std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0)
        return true;
    return Text::Equals(a, b);
}

constinit thread_local Dictionary::Memo Dictionary::tMemo[Dictionary::kMemoSlots];

const Variant &Dictionary::nilValue() noexcept
{
    static const Variant nil;
    return nil;
}

int Dictionary::findAndRemember(const QString &key, size_t *hash, Memo &memo) const
{
    int at = -1;
    if (mIndex.isEmpty()) {
        // Small bags: a case-blind compare that stops at the first differing
        // character is cheaper than hashing.
        for (qsizetype i = 0; i < mKeys.size(); ++i) {
            if (sameKey(mKeys.at(i).key, key)) {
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
        memo = Memo{key.constData(), key.size(), mKeys.size(), at};
    return at;
}

int Dictionary::findHashed(const QString &key, size_t hash) const
{
    const size_t mask = size_t(mIndex.size()) - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const int at = mIndex.at(qsizetype(slot));
        if (at < 0)
            return -1;
        const Key &e = mKeys.at(at);
        if (e.hash == hash && sameKey(e.key, key))
            return at;
    }
}

Variant Dictionary::value(const QString &key, const Variant &fallback) const
{
    const int at = find(key);
    return at < 0 ? fallback : mValues.at(at);
}

void Dictionary::setValue(const QString &key, const Variant &value)
{
    // A new key of an indexed bag is hashed once, by the search that missed
    // it; a bag that is not indexed yet needs no hashes (indexing makes them).
    ++mRevision;
    size_t hash = 0;
    const int at = find(key, &hash);
    if (at >= 0) {
        mValues[at] = value;
        return;
    }
    mKeys.append(Key{key, hash});
    mValues.append(value);
    addToIndex(int(mKeys.size()) - 1);
}

void Dictionary::assignFrom(const Dictionary &source, std::span<Fresh> fresh)
{
    ++mRevision;
    mKeys = source.mKeys;   // shared until this bag adds a key
    mIndex = source.mIndex; // the same keys in the same places
    mValues = source.mValues;
    // The one copy of the values (Qt's own loop), with room for the keys a
    // node adds as it works. The values it copies at the fresh places are
    // the prototype's nil and empty placeholders, which are simply replaced
    // (an assignment would first ask what each one holds).
    mValues.reserve(mValues.size() + 2);
    Variant *values = mValues.data();
    for (Fresh &f : fresh) {
        std::destroy_at(&values[f.at]);
        std::construct_at(&values[f.at], std::move(f.value));
    }
}

void Dictionary::addToIndex(int entry)
{
    if (mKeys.size() <= kScanLimit)
        return;
    // Keep the index at most half full.
    if (mIndex.size() < 2 * mKeys.size()) {
        rebuildIndex();
        return;
    }
    const size_t mask = size_t(mIndex.size()) - 1;
    size_t slot = mKeys.at(entry).hash & mask;
    while (mIndex.at(qsizetype(slot)) >= 0)
        slot = (slot + 1) & mask;
    mIndex[qsizetype(slot)] = entry;
}

void Dictionary::rebuildIndex()
{
    mIndex.clear();
    if (mKeys.size() <= kScanLimit)
        return;
    qsizetype size = 64;
    while (size < 4 * mKeys.size())
        size *= 2;
    mIndex.fill(-1, size);
    const size_t mask = size_t(size) - 1;
    for (qsizetype i = 0; i < mKeys.size(); ++i) {
        Key &e = mKeys[i];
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
    ++mRevision;
    mKeys.removeAt(at);
    mValues.removeAt(at);
    rebuildIndex();
    return true;
}

void Dictionary::clear()
{
    ++mRevision;
    mKeys.clear();
    mValues.clear();
    mIndex.clear();
}

QStringList Dictionary::keys() const
{
    QStringList out;
    out.reserve(mKeys.size());
    for (const auto &e : mKeys)
        out.append(e.key);
    return out;
}

QList<Variant> Dictionary::values() const
{
    return mValues;
}
