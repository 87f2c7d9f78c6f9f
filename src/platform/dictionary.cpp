#include "platform/dictionary.h"

size_t qHash(const Dictionary::Key &key, size_t seed) noexcept
{
    size_t h = seed ^ 0x9e3779b97f4a7c15ULL;
    for (const QChar c : key.text) {
        const char16_t u = c.unicode();
        const char16_t lower = u < 128 ? ((u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u) : c.toCaseFolded().unicode();
        h = (h ^ lower) * 0x100000001b3ULL;
    }
    return h;
}

Variant Dictionary::value(const QString &key, const Variant &fallback) const
{
    const auto it = mIndex.constFind(fold(key));
    return it == mIndex.cend() ? fallback : mEntries.at(*it).second;
}

void Dictionary::setValue(const QString &key, const Variant &value)
{
    const Key folded = fold(key);
    const auto it = mIndex.constFind(folded);
    if (it != mIndex.cend()) {
        mEntries[*it].second = value;
        return;
    }
    mIndex.insert(folded, int(mEntries.size()));
    mEntries.append({key, value});
}

bool Dictionary::remove(const QString &key)
{
    const auto it = mIndex.constFind(fold(key));
    if (it == mIndex.cend())
        return false;
    mEntries.removeAt(*it);
    reindex();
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
        out.append(e.first);
    return out;
}

QList<Variant> Dictionary::values() const
{
    QList<Variant> out;
    out.reserve(mEntries.size());
    for (const auto &e : mEntries)
        out.append(e.second);
    return out;
}

void Dictionary::reindex()
{
    mIndex.clear();
    for (int i = 0; i < mEntries.size(); ++i)
        mIndex.insert(fold(mEntries.at(i).first), i);
}
