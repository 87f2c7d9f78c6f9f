#pragma once
// An array kept in blocks of about a kilobyte that never move. A document's
// nodes are held this way rather than in one large block: a large block sends
// the heap to fresh pages for it and for the like blocks it readies beside it,
// a cost a start-up pays at every first use of a size, while small blocks come
// from pages already in use.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace XMLmodule::detail {

template<typename T>
class BlockArray
{
public:
    // Elements per block: a block within 1 KB with the heap's own header.
    static constexpr std::size_t kPerBlock = std::max<std::size_t>(1, (1024 - 16) / sizeof(T));

    BlockArray() = default;
    BlockArray(const BlockArray &) = delete;
    BlockArray &operator=(const BlockArray &) = delete;
    ~BlockArray() { clear(); }

    T &operator[](std::size_t index) { return *slot(index); }
    const T &operator[](std::size_t index) const { return *slot(index); }
    std::size_t size() const { return mSize; }

    void push_back(T value) { emplace_back(std::move(value)); }
    // Made in its place, from args.
    template<typename... Args>
    T &emplace_back(Args &&...args)
    {
        if (mSize == mBlocks.size() * kPerBlock)
            mBlocks.push_back(std::unique_ptr<Block>(new Block));
        T *made = new (slot(mSize)) T{std::forward<Args>(args)...};
        ++mSize;
        return *made;
    }
    void clear()
    {
        for (std::size_t index = 0; index < mSize; ++index)
            slot(index)->~T();
        mBlocks.clear();
        mSize = 0;
    }
    // Frees the blocks without running the elements' destructors: only for
    // elements whose destructors have nothing left to do.
    void releaseEmptied()
    {
        mBlocks.clear();
        mSize = 0;
    }
    void reserve(std::size_t count) { mBlocks.reserve((count + kPerBlock - 1) / kPerBlock); }

private:
    struct Block {
        alignas(T) std::byte bytes[kPerBlock * sizeof(T)];
    };

    T *slot(std::size_t index) const
    {
        return std::launder(reinterpret_cast<T *>(mBlocks[index / kPerBlock]->bytes) + index % kPerBlock);
    }

    std::vector<std::unique_ptr<Block>> mBlocks;
    std::size_t mSize = 0;
};

} // namespace XMLmodule::detail
