// Guarded memory blocks, so a release can be classified before anything is freed.
#pragma once
#include <cstddef>

// Registry of live blocks: blocks taken here carry a guard word, so a release
// can be classified before anything is freed.
namespace rt {

enum class BlockStatus : int {
    heap_empty = 1,   // no blocks are held at all
    used = 2,         // start of a live block
    free_block = 3,   // start of a block already released
    damaged = -1,     // the block's guard has been overwritten
    no_block = -2,    // no block starts at this address
};

// nullptr when memory is exhausted (or bytes is beyond what can be held).
void* block_alloc(std::size_t bytes);
BlockStatus block_check(const void* p);
// Releases p only when block_check reports it as used; returns the verdict.
BlockStatus block_free(void* p);
// Number of live blocks (for tests).
std::size_t live_blocks();

}  // namespace rt
