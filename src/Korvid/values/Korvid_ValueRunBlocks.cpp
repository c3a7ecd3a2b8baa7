// The room of full-length value runs, kept between runs.
#include "Korvid_ValueRunBlocks.h"

#include <mutex>
#include <new>

#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KORVID_RUN_BLOCK_KEPT(block) ASAN_POISON_MEMORY_REGION(block, ValueRunBlocks::bytes)
#define KORVID_RUN_BLOCK_TAKEN(block) ASAN_UNPOISON_MEMORY_REGION(block, ValueRunBlocks::bytes)
#else
#define KORVID_RUN_BLOCK_KEPT(block) ((void)(block))
#define KORVID_RUN_BLOCK_TAKEN(block) ((void)(block))
#endif

namespace Korvid {

namespace {

struct KeptBlocks {
    std::mutex lock;
    std::size_t count = 0;
    void* blocks[ValueRunBlocks::keptAtMost];
};

KeptBlocks* keptBlocks = nullptr;

// A fork while another thread holds the lock would leave the child's copy
// locked for good: the lock is taken across the fork, as malloc's are.
void lockForFork() { keptBlocks->lock.lock(); }
void unlockAfterFork() { keptBlocks->lock.unlock(); }

// Never destroyed: the destructors of other statics may let runs go.
KeptBlocks& kept() {
    static KeptBlocks* const blocks = [] {
        keptBlocks = new KeptBlocks();
        ::pthread_atfork(lockForFork, unlockAfterFork, unlockAfterFork);
        return keptBlocks;
    }();
    return *blocks;
}

} // namespace

void* ValueRunBlocks::take() {
    {
        KeptBlocks& blocks = kept();
        const std::lock_guard<std::mutex> guard(blocks.lock);
        if (blocks.count != 0) {
            void* block = blocks.blocks[--blocks.count];
            KORVID_RUN_BLOCK_TAKEN(block);
            return block;
        }
    }
    return ::operator new(bytes, std::align_val_t{alignment});
}

void ValueRunBlocks::give(void* block) noexcept {
    {
        KeptBlocks& blocks = kept();
        const std::lock_guard<std::mutex> guard(blocks.lock);
        if (blocks.count < keptAtMost) {
            // A use of a value of a run let go is a use of freed room.
            KORVID_RUN_BLOCK_KEPT(block);
            blocks.blocks[blocks.count++] = block;
            return;
        }
    }
    ::operator delete(block, std::align_val_t{alignment});
}

} // namespace Korvid
