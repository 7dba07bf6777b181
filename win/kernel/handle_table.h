// The table behind each kind of handle the services hand out: USER's windows, menus,
// accelerator tables and icons, GDI's objects and device contexts. A handle holds its slot + 1
// in the low IndexBits and the slot's generation in the GenerationBits above them; freeing a
// record moves the slot's generation on, so a stale handle finds nothing, even after its slot
// has been reused. A new record takes the lowest free slot.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

template <class T, unsigned IndexBits = 16, unsigned GenerationBits = 16>
struct HandleTable {
    static_assert(IndexBits + GenerationBits <= sizeof(uintptr_t) * 8 && IndexBits + GenerationBits < 64,
        "a handle must fit in a pointer");
    static_assert(GenerationBits <= 32, "generations are kept in 32 bits");
    static constexpr uintptr_t kIndexMask = (uintptr_t(1) << IndexBits) - 1;
    // Generations run from 1 to this and round again.
    static constexpr uint64_t kLastGeneration = (uint64_t(1) << GenerationBits) - 1;

    std::vector<std::unique_ptr<T>> records;
    std::vector<uint32_t> generations;

    // The new record's handle value; 0 when every slot is taken.
    uintptr_t Add(std::unique_ptr<T> record)
    {
        size_t slot = records.size();
        if (!freeSlots.empty()) {
            std::pop_heap(freeSlots.begin(), freeSlots.end(), std::greater<size_t>());
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            if (slot >= kIndexMask) return 0;
            records.emplace_back();
            generations.push_back(1);
        }
        records[slot] = std::move(record);
        return ValueOf(slot);
    }

    T* Find(uintptr_t value) const
    {
        size_t slot;
        return SlotOf(value, &slot) ? records[slot].get() : nullptr;
    }

    // Takes the record out (nullptr when the handle finds nothing); its slot gets a new generation.
    std::unique_ptr<T> Remove(uintptr_t value)
    {
        size_t slot;
        if (!SlotOf(value, &slot)) return nullptr;
        generations[slot] = (uint32_t)(generations[slot] % kLastGeneration + 1);
        freeSlots.push_back(slot);
        std::push_heap(freeSlots.begin(), freeSlots.end(), std::greater<size_t>());
        return std::move(records[slot]);
    }

    int LiveCount() const
    {
        int n = 0;
        for (const auto& r : records) n += r != nullptr;
        return n;
    }

private:
    std::vector<size_t> freeSlots;  // the emptied slots, a heap with the lowest on top

    uintptr_t ValueOf(size_t slot) const { return (uintptr_t)(slot + 1) | (uintptr_t)generations[slot] << IndexBits; }

    bool SlotOf(uintptr_t value, size_t* slot) const
    {
        if ((value & kIndexMask) == 0 || (uint64_t)value >> (IndexBits + GenerationBits) != 0) return false;
        *slot = (value & kIndexMask) - 1;
        return *slot < records.size() && records[*slot] && ValueOf(*slot) == value;
    }
};
