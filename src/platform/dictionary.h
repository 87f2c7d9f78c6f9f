#pragma once
// The framework's Dictionary as the program uses it: text keys compared
// without letter case, values of any kind, iteration in insertion order.
#include "platform/object.h"
#include "platform/variant.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <span>

class Dictionary : public Object
{
public:
    QString className() const override { return QStringLiteral("Dictionary"); }

    int count() const { return int(mValues.size()); }
    // Changes with every store, removal and clearing: a reader may keep what
    // it read while the bag's revision stays the same.
    quint64 revision() const { return mRevision; }
    bool hasKey(const QString &key) const { return find(key) >= 0; }

    // The value under key, or the fallback (nil by default) when there is none.
    Variant value(const QString &key, const Variant &fallback = Variant()) const;
    // The value under key in place, or nil; valid until the bag is next changed.
    // Hot readers use it to skip the copy (and its reference counting).
    const Variant &valueRef(const QString &key) const
    {
        const int at = find(key);
        return at < 0 ? nilValue() : mValues.at(at);
    }
    // Stores the value; an existing key keeps its place and its first spelling.
    void setValue(const QString &key, const Variant &value);
    bool remove(const QString &key);
    void clear();

    // The position of key in the bag's order, or -1.
    int indexOf(const QString &key) const { return find(key); }

    // A value for the entry at position at of a bag being copied.
    struct Fresh {
        int at;
        Variant value;
    };
    // Makes this bag its own copy of source with the fresh values in their
    // places, at once: the nodes of a roll start from their class's
    // prototype, and storing each fresh value into a shared copy would search
    // for its key and check the sharing again for every one.
    void assignFrom(const Dictionary &source, std::span<Fresh> fresh);

    QString key(int index) const { return mKeys.at(index).key; }
    Variant valueAt(int index) const { return mValues.at(index); }
    QStringList keys() const;
    QList<Variant> values() const;

    struct Key
    {
        QString key;
        size_t hash; // of the case-folded key, once the bag is indexed
    };

private:

    // Property bags are small and are looked up on hot paths: a bag of a few
    // keys is scanned with a case-blind compare that stops at the first
    // differing character; a larger one keeps an open-addressing index of
    // entry positions by folded hash.
    static constexpr int kScanLimit = 16;
    static size_t foldedHash(QStringView key) noexcept;
    static const Variant &nilValue() noexcept;
    static bool sameKey(const QString &a, const QString &b) noexcept;
    // The entry of key, or -1. When the search hashes key (an indexed bag),
    // the hash is also given back through hash. Most look-ups hit the memo
    // (see below) and stay inline.
    int find(const QString &key, size_t *hash = nullptr) const
    {
        const qsizetype bagSize = mKeys.size();
        Memo &memo = memoFor(key, bagSize);
        if (memo.data == key.constData() && memo.size == key.size() && memo.bagSize == bagSize) {
            const QString &stored = mKeys.at(memo.at).key;
            if (stored.constData() == key.constData() || sameKey(stored, key))
                return memo.at;
        }
        return findAndRemember(key, hash, memo);
    }
    int findHashed(const QString &key, size_t hash) const;

    // Where a key string was last found in a bag of this size: bags of one
    // class share their layout (they are copies of one prototype), so the
    // same key string mostly sits at the same position. A hit is checked
    // against the bag's own key, so a stale entry only costs the full search.
    struct Memo {
        const QChar *data = nullptr;
        qsizetype size = -1; // no key has it: an unused slot never hits
        qsizetype bagSize = -1;
        int at = -1;
    };
    static constexpr int kMemoBits = 12;
    static constexpr int kMemoSlots = 1 << kMemoBits;
    static constinit thread_local Memo tMemo[kMemoSlots];
    static Memo &memoFor(const QString &key, qsizetype bagSize) noexcept
    {
        // Key strings lie close together, a few bytes apart: mix every bit in.
        const quint64 bits = quint64(reinterpret_cast<quintptr>(key.constData())) ^ (quint64(key.size()) << 48)
                             ^ (quint64(bagSize) << 56);
        return tMemo[(bits * 0x9E3779B97F4A7C15ULL) >> (64 - kMemoBits)];
    }
    int findAndRemember(const QString &key, size_t *hash, Memo &memo) const;
    void addToIndex(int entry);
    void rebuildIndex();

    // All three containers are implicitly shared, so copying a Dictionary is
    // cheap until one copy is written. The keys stand apart from the values:
    // the bags of one class keep sharing their prototype's keys while each
    // writes its own values, and only a bag that adds or removes a key copies
    // them.
    QList<Key> mKeys;
    QList<Variant> mValues; // in the order of mKeys
    quint64 mRevision = 0;
    QList<int> mIndex;      // empty while the bag is scanned; -1 marks a free slot
};

Q_DECLARE_TYPEINFO(Dictionary::Key, Q_RELOCATABLE_TYPE);

using DictionaryPtr = std::shared_ptr<Dictionary>;
