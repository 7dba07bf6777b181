// Global and local memory blocks: handles, lock counts, zero-fill, reallocation, and the
// allocation failures that tests inject. Both families share one table; a handle records its
// family, so a local handle given to a global call is refused like any bad handle.
#include "win/kernel/kernel.h"

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>

namespace {

enum class Family { Global, Local };

struct Block {
    Family family = Family::Global;
    bool fixed = false;  // its handle is its address, and it is never locked
    UINT flags = 0;
    DWORD size = 0;
    DWORD capacity = 0;
    std::unique_ptr<uint8_t[]> data;
    int locks = 0;
};

struct FailurePlan {
    long countdown = 0;     // the allocation that fails when it reaches 0; 0: none planned
    std::set<DWORD> sizes;  // every allocation of these sizes fails
};

struct MemoryState {
    std::map<uintptr_t, Block> blocks;
    uintptr_t nextSerial = 1;
    long allocations = 0;
    FailurePlan plan;
};

MemoryState memory;

constexpr uint8_t kUnsetFill = 0xCC;
constexpr UINT kKeptFlags = GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_SHARE | GMEM_NODISCARD;

uintptr_t HandleValue(Family family, uintptr_t serial)
{
    return (serial << 4) | (family == Family::Global ? 0x6 : 0xA);
}

// Counts the allocation and tells whether the failure plan lets it through.
bool AllocationAllowed(DWORD bytes)
{
    ++memory.allocations;
    bool fail = memory.plan.sizes.count(bytes) != 0;
    if (memory.plan.countdown > 0 && --memory.plan.countdown == 0) fail = true;
    if (KernelFailureStrikes(KernelFailKind::Alloc, nullptr, (long)bytes)) fail = true;
    return !fail;
}

DWORD MaxBytes(Family family) { return family == Family::Global ? KERNEL_MAX_GLOBAL_BYTES : KERNEL_MAX_LOCAL_BYTES; }

// Fresh storage of bytes, zeroed or filled as the flags ask; null when the host has none.
std::unique_ptr<uint8_t[]> NewStorage(DWORD bytes, UINT flags)
{
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[bytes ? bytes : 1]);
    if (data) std::memset(data.get(), (flags & GMEM_ZEROINIT) ? 0 : kUnsetFill, bytes);
    return data;
}

Block* Find(Family family, const void* handle)
{
    auto found = memory.blocks.find(reinterpret_cast<uintptr_t>(handle));
    if (found == memory.blocks.end() || found->second.family != family) return nullptr;
    return &found->second;
}

void* Allocate(Family family, UINT flags, DWORD bytes)
{
    if (!AllocationAllowed(bytes) || bytes > MaxBytes(family)) return nullptr;
    Block block;
    block.family = family;
    block.fixed = !(flags & GMEM_MOVEABLE);
    block.flags = flags & kKeptFlags;
    block.size = block.capacity = bytes;
    block.data = NewStorage(bytes, flags);
    if (!block.data) return nullptr;
    uintptr_t handle =
        block.fixed ? reinterpret_cast<uintptr_t>(block.data.get()) : HandleValue(family, memory.nextSerial++);
    memory.blocks.emplace(handle, std::move(block));
    return reinterpret_cast<void*>(handle);
}

// Grows or shrinks in place when the storage allows; otherwise moves, which a locked or a
// fixed block may only do when the caller says it can move.
bool Resize(Block& block, DWORD bytes, UINT flags)
{
    if (bytes <= block.capacity) {
        if (bytes > block.size && (flags & GMEM_ZEROINIT))
            std::memset(block.data.get() + block.size, 0, bytes - block.size);
        block.size = bytes;
        return true;
    }
    if ((block.locks > 0 || block.fixed) && !(flags & GMEM_MOVEABLE)) return false;
    std::unique_ptr<uint8_t[]> data = NewStorage(bytes, flags);
    if (!data) return false;
    std::memcpy(data.get(), block.data.get(), block.size);
    block.data = std::move(data);
    block.size = block.capacity = bytes;
    return true;
}

void* Reallocate(Family family, void* handle, DWORD bytes, UINT flags)
{
    Block* block = Find(family, handle);
    if (!block) return nullptr;
    if (flags & GMEM_MODIFY) {
        block->flags = (block->flags & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
        return handle;
    }
    if (!AllocationAllowed(bytes) || bytes > MaxBytes(family) || !Resize(*block, bytes, flags)) return nullptr;
    if (!block->fixed) return handle;
    // A fixed block that moved is known by its new address.
    Block moved = std::move(*block);
    memory.blocks.erase(reinterpret_cast<uintptr_t>(handle));
    void* address = moved.data.get();
    memory.blocks.emplace(reinterpret_cast<uintptr_t>(address), std::move(moved));
    return address;
}

void* Lock(Family family, const void* handle)
{
    Block* block = Find(family, handle);
    if (!block || block->size == 0) return nullptr;
    if (!block->fixed && block->locks < 0xFF) ++block->locks;
    return block->data.get();
}

BOOL Unlock(Family family, const void* handle)
{
    Block* block = Find(family, handle);
    if (!block) return FALSE;
    if (block->locks > 0) --block->locks;
    return block->locks > 0;
}

void* Free(Family family, void* handle)
{
    Block* block = Find(family, handle);
    if (!block || block->locks > 0) return handle;
    memory.blocks.erase(reinterpret_cast<uintptr_t>(handle));
    return nullptr;
}

UINT Flags(Family family, const void* handle)
{
    Block* block = Find(family, handle);
    if (!block) return 0;
    UINT flags = static_cast<UINT>(block->locks) & GMEM_LOCKCOUNT;
    if (block->flags & GMEM_DISCARDABLE) flags |= GMEM_DISCARDABLE;
    if (block->size == 0) flags |= GMEM_DISCARDED;
    return flags;
}

DWORD Size(Family family, const void* handle)
{
    Block* block = Find(family, handle);
    return block ? block->size : 0;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) { return static_cast<HGLOBAL>(Allocate(Family::Global, flags, bytes)); }
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags)
{
    return static_cast<HGLOBAL>(Reallocate(Family::Global, block, bytes, flags));
}
void FAR* GlobalLock(HGLOBAL block) { return Lock(Family::Global, block); }
BOOL GlobalUnlock(HGLOBAL block) { return Unlock(Family::Global, block); }
HGLOBAL GlobalFree(HGLOBAL block) { return static_cast<HGLOBAL>(Free(Family::Global, block)); }
DWORD GlobalSize(HGLOBAL block) { return Size(Family::Global, block); }
UINT GlobalFlags(HGLOBAL block) { return Flags(Family::Global, block); }

HGLOBAL GlobalHandle(const void FAR* address)
{
    if (!address) return nullptr;
    for (const auto& [handle, block] : memory.blocks)
        if (block.family == Family::Global && block.data.get() == address) return reinterpret_cast<HGLOBAL>(handle);
    return nullptr;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) { return static_cast<HLOCAL>(Allocate(Family::Local, flags, bytes)); }
HLOCAL LocalReAlloc(HLOCAL block, UINT bytes, UINT flags)
{
    return static_cast<HLOCAL>(Reallocate(Family::Local, block, bytes, flags));
}
void NEAR* LocalLock(HLOCAL block) { return Lock(Family::Local, block); }
BOOL LocalUnlock(HLOCAL block) { return Unlock(Family::Local, block); }
HLOCAL LocalFree(HLOCAL block) { return static_cast<HLOCAL>(Free(Family::Local, block)); }
UINT LocalSize(HLOCAL block) { return Size(Family::Local, block); }
UINT LocalFlags(HLOCAL block) { return Flags(Family::Local, block); }

void KernelFailAllocation(int nth) { memory.plan.countdown = nth > 0 ? nth : 0; }
void KernelFailAllocationsOfSize(DWORD bytes) { memory.plan.sizes.insert(bytes); }
void KernelResetAllocationFailures() { memory.plan = FailurePlan{}; }
long KernelAllocationCount() { return memory.allocations; }
int KernelLiveBlocks() { return static_cast<int>(memory.blocks.size()); }
