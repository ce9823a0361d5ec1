/*
 * Hands out malloc blocks with a 16-byte header in front and records each payload address with its
 * size. A release first goes through block_check, which compares the registry with the header, and
 * only a block found intact is freed. Released addresses are remembered for a while, so that a
 * second release can be told from an address that was never a block. All calls share one registry
 * and take no lock.
 */
#include "runtime/heap.hpp"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace rt {
namespace {

constexpr uint64_t guard_word = 0x6c6d77626c6f636bull;  // written in front of each block
constexpr std::size_t header_bytes = 16;                 // keeps the payload 16-aligned
constexpr std::size_t freed_memory = 4096;               // released addresses remembered

struct Registry {
    std::unordered_map<const void*, std::size_t> live;
    std::unordered_set<const void*> freed;
    std::deque<const void*> freed_order;

    // Removes p from both containers, which must hold the same addresses; otherwise a stale queue
    // entry would later evict a newer record of p.
    void forget_freed(const void* p)
    {
        if (freed.erase(p) == 0)
            return;
        for (auto it = freed_order.begin(); it != freed_order.end(); ++it)
            if (*it == p) {
                freed_order.erase(it);
                break;
            }
    }
    void remember_freed(const void* p)
    {
        freed.insert(p);
        freed_order.push_back(p);
        // The oldest address drops out at the 4097th; from then on block_check no longer reports
        // it as free_block.
        if (freed_order.size() > freed_memory) {
            freed.erase(freed_order.front());
            freed_order.pop_front();
        }
    }
};

Registry& registry()
{
    static Registry r;
    return r;
}

uint64_t* header_of(const void* p)
{
    return reinterpret_cast<uint64_t*>(static_cast<unsigned char*>(const_cast<void*>(p)) - header_bytes);
}

}  // namespace

void* block_alloc(std::size_t bytes)
{
    // Without this test the sum below could wrap around and allocate too little.
    if (bytes > SIZE_MAX - header_bytes)
        return nullptr;
    auto* raw = static_cast<unsigned char*>(std::malloc(bytes + header_bytes));
    if (!raw)
        return nullptr;
    auto* head = reinterpret_cast<uint64_t*>(raw);
    head[0] = guard_word;
    head[1] = bytes;
    void* p = raw + header_bytes;
    auto& r = registry();
    // malloc may hand back an address released earlier, which must not stay listed as freed while
    // it is live.
    r.forget_freed(p);
    r.live[p] = bytes;
    return p;
}

BlockStatus block_check(const void* p)
{
    auto& r = registry();
    // The lookup comes before the header is read, so memory in front of an unknown pointer is not
    // touched.
    auto it = r.live.find(p);
    if (it != r.live.end()) {
        const uint64_t* head = header_of(p);
        return head[0] == guard_word && head[1] == it->second ? BlockStatus::used : BlockStatus::damaged;
    }
    if (r.freed.count(p))
        return BlockStatus::free_block;
    if (r.live.empty())
        return BlockStatus::heap_empty;
    return BlockStatus::no_block;
}

BlockStatus block_free(void* p)
{
    BlockStatus s = block_check(p);
    if (s != BlockStatus::used)
        return s;
    auto& r = registry();
    r.live.erase(p);
    r.remember_freed(p);
    std::free(header_of(p));
    return s;
}

std::size_t live_blocks() { return registry().live.size(); }

}  // namespace rt
