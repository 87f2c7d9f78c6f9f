#include "platform/dictionary.h"

#include "platform/text.h"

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
    if (a.size() == b.size() && a.constData() == b.constData())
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
        memo = Memo{key.constData(), key.size(), mEntries.size(), at};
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

void Dictionary::assignFrom(const Dictionary &source, std::span<Fresh> fresh)
{
    mEntries = source.mEntries;
    // The one copy, with room for the keys a node adds as it works.
    mEntries.reserve(mEntries.size() + 2);
    mIndex = source.mIndex; // the same keys in the same places
    // One copy of the entries (Qt's own loop); the values it copies at the
    // fresh places are the prototype's nil and empty placeholders, which are
    // simply replaced (an assignment would first ask what each one holds).
    Entry *entries = mEntries.data();
    for (Fresh &f : fresh) {
        std::destroy_at(&entries[f.at].value);
        std::construct_at(&entries[f.at].value, std::move(f.value));
    }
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
