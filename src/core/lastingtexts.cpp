#include "core/lastingtexts.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace XmlPlain::LastingTexts {

namespace {

// Room per thread: the markup of the program's documents is a few hundred
// texts; documents whose element names are keys of their own (a large
// dictionary) stop taking room here once it is full.
constexpr qsizetype kMostCharacters = 128 * 1024;
constexpr qsizetype kChunk = 8 * 1024;

struct Store {
    std::unordered_map<std::string, QString> known;
    std::vector<std::unique_ptr<char16_t[]>> chunks;
    qsizetype usedInChunk = kChunk;
    qsizetype used = 0;

    // Room for size characters and their terminating zero.
    char16_t *room(qsizetype size)
    {
        const qsizetype needed = size + 1;
        if (used + needed > kMostCharacters)
            return nullptr;
        if (usedInChunk + needed > kChunk) {
            chunks.push_back(std::make_unique<char16_t[]>(size_t(std::max(kChunk, needed))));
            usedInChunk = 0;
        }
        char16_t *at = chunks.back().get() + usedInChunk;
        usedInChunk += needed;
        used += needed;
        return at;
    }
};

Store &store()
{
    // Never freed: texts a thread made may be held by others after it ends.
    thread_local Store *const own = new Store;
    return *own;
}

} // namespace

std::optional<QString> get(QByteArrayView latin1)
{
    Store &s = store();
    std::string key(latin1.data(), size_t(latin1.size()));
    if (const auto found = s.known.find(key); found != s.known.end())
        return found->second;
    char16_t *at = s.room(latin1.size());
    if (!at)
        return std::nullopt;
    for (qsizetype i = 0; i < latin1.size(); ++i)
        at[i] = char16_t(quint8(latin1[i]));
    at[latin1.size()] = u'\0';
    const QString text = QString::fromRawData(reinterpret_cast<const QChar *>(at), latin1.size());
    s.known.emplace(std::move(key), text);
    return text;
}

} // namespace XmlPlain::LastingTexts
