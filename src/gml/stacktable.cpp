#include "stacktable.h"

#include <algorithm>

#include <new>

namespace tessavo::gml::detail {

std::unique_ptr<StackTable::Node[]> StackTable::default_chunk()
{
    return std::make_unique_for_overwrite<Node[]>(chunk_size);
}

StackTable::StackTable(ChunkAllocator allocate)
    : allocate_(allocate), chunks_(std::make_unique_for_overwrite<Node *[]>(max_chunks))
{
    owned_.push_back(allocate_());
    owned_[0][0] = Node{}; // the empty stack
    std::atomic_ref(chunks_[0]).store(owned_[0].get(), std::memory_order_release);
    size_.store(1, std::memory_order_release);
}

StackTable::Id StackTable::intern(Id parent, std::uint64_t tail, int count)
{
    std::lock_guard lock(mutex_);
    const auto found = ids_.find(Key{tail, parent, count});
    if (found != ids_.end())
        return found->second;
    return create_locked(parent, tail, count);
}

StackTable::Id StackTable::push(Id id, BracketKind kind)
{
    const Node &below = node(id);
    // The cache slot is written once its answer is known, by whichever thread finds it first.
    auto cached = std::atomic_ref(const_cast<Node &>(below).pushed[kind]);
    if (const Id known = cached.load(std::memory_order_acquire))
        return known;
    Id pushed;
    if (below.count == 0 || below.count == block_size)
        pushed = intern(id, kind, 1);
    else
        pushed = intern(below.parent, below.tail | (std::uint64_t(kind) << (2 * below.count)),
                        below.count + 1);
    // `below` may be node 0 standing in for a stale id: then the cache is still right.
    cached.store(pushed, std::memory_order_release);
    return pushed;
}

StackTable::Id StackTable::create_locked(Id parent, std::uint64_t tail, int count)
{
    const std::size_t id = size_.load(std::memory_order_relaxed);
    if (id >= max_nodes)
        throw std::bad_alloc();
    // The node's storage exists before the count admits it: a failed allocation leaves the
    // table as it was.
    if ((id >> chunk_bits) == owned_.size()) {
        owned_.push_back(allocate_()); // may throw: nothing changed yet
        std::atomic_ref(chunks_[id >> chunk_bits])
            .store(owned_.back().get(), std::memory_order_release);
    }
    ids_.emplace(Key{tail, parent, count}, Id(id)); // may throw: nothing changed yet
    Node &created = mutable_node(Id(id));
    const Node &below = node(parent);
    int mods[4] = {below.depth_mod(PAREN), below.depth_mod(SQUARE), below.depth_mod(BRACE), 0};
    for (int k = 0; k < count; ++k)
        ++mods[(tail >> (2 * k)) & 3];
    created.tail = tail;
    created.parent = parent;
    created.count = static_cast<unsigned char>(count);
    created.depth_mods = static_cast<unsigned char>((mods[PAREN] & 3) | (mods[SQUARE] & 3) << 2 |
                                                    (mods[BRACE] & 3) << 4);
    int braces = below.brace_depth;
    for (int k = 0; k < count; ++k)
        braces += ((tail >> (2 * k)) & 3) == BRACE;
    created.brace_depth = static_cast<std::uint16_t>(std::min(braces, 0xFFFF));
    // Not yet published (size_ below admits it), so no other thread reads these slots.
    for (Id &slot : created.pushed)
        slot = 0;
    size_.store(id + 1, std::memory_order_release);
    return Id(id);
}

void StackTable::clear()
{
    std::lock_guard lock(mutex_);
    clear_locked();
}

void StackTable::clear_locked()
{
    size_.store(1, std::memory_order_release);
    owned_.resize(1);
    for (Id &slot : owned_[0][0].pushed)
        std::atomic_ref(slot).store(0, std::memory_order_relaxed);
    std::unordered_map<Key, Id, KeyHash>().swap(ids_);
}

void StackTable::hold()
{
    std::lock_guard lock(mutex_);
    ++holders_;
}

void StackTable::release(std::size_t keep)
{
    // Under one lock with the check: a hold taken in between must keep its stacks.
    std::lock_guard lock(mutex_);
    if (--holders_ > 0 || size_.load(std::memory_order_relaxed) <= keep)
        return;
    clear_locked();
}

StackTable &stack_table()
{
    static StackTable table;
    return table;
}

} // namespace tessavo::gml::detail
