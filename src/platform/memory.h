#pragma once
// How the process gets memory and keeps what it has freed.
#include <cstddef>
#include <memory>
#include <utility>

class QString;

namespace Memory {

// A roll builds and frees thousands of small nodes; handing freed memory back
// to the system after each one and asking for it again costs more than the
// roll itself. Some buffers grow by megabytes at a time (a table of 790,000
// rows, a document of 100,000 generated results); faulting them in 4 KiB at
// a time can hold the window for most of 100 ms where page faults are dear,
// so mimalloc is asked for 2 MiB pages where the system grants them, at the
// cost of a few megabytes more at rest. Call once at start-up.
void SetUpAllocator();

// Asks for 2 MiB pages under a block of megabytes not yet written: filling
// it then takes a few dozen page faults instead of thousands, each dear on
// some machines. Small blocks are left as they are.
void AdviseLargePages(void *data, std::size_t bytes);

// A copy of text with room for at least size characters and a quarter more,
// in a block advised as above: a text of megabytes edited where it lies
// grows without being copied again at every few keys.
QString WithRoom(const QString &text, long long size);

// An allocator for objects made and freed one after another, again and
// again (the nodes of a roll): the last few blocks freed are kept for the
// next objects of their type instead of going back to the heap, which serves
// that pattern slowly. Each thread keeps its own blocks.
template<class T>
struct KeepSpare {
    using value_type = T;
    KeepSpare() = default;
    template<class U>
    KeepSpare(const KeepSpare<U> &) noexcept
    {
    }
    T *allocate(std::size_t n)
    {
        if (Spare &kept = spare(); n == 1 && kept.count > 0)
            return kept.blocks[--kept.count];
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T *block, std::size_t n) noexcept
    {
        if (Spare &kept = spare(); n == 1 && kept.count < kKept) {
            kept.blocks[kept.count++] = block;
            return;
        }
        std::allocator<T>().deallocate(block, n);
    }
    template<class U>
    bool operator==(const KeepSpare<U> &) const noexcept
    {
        return true;
    }

private:
    // A few objects of a type live at once (a roll nested in another).
    static constexpr int kKept = 4;
    struct Spare {
        T *blocks[kKept] = {};
        int count = 0;
        ~Spare()
        {
            for (int i = 0; i < count; ++i)
                std::allocator<T>().deallocate(blocks[i], 1);
        }
    };
    static Spare &spare()
    {
        thread_local Spare kept;
        return kept;
    }
};

// A base for a class made with new and freed one object after another: its
// objects are allocated through KeepSpare (a derived class of another size
// goes to the heap).
template<class T>
struct Recycled {
    static void *operator new(std::size_t size)
    {
        return size == sizeof(T) ? KeepSpare<T>().allocate(1) : ::operator new(size);
    }
    static void operator delete(void *block, std::size_t size)
    {
        if (size == sizeof(T))
            KeepSpare<T>().deallocate(static_cast<T *>(block), 1);
        else
            ::operator delete(block);
    }
};

// std::make_shared through KeepSpare.
template<class T, class... Args>
std::shared_ptr<T> MakeShared(Args &&...args)
{
    return std::allocate_shared<T>(KeepSpare<T>(), std::forward<Args>(args)...);
}

} // namespace Memory
