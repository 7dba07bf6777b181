// The table behind each kind of USER handle (windows, menus, accelerator tables, icons). A
// handle holds its slot + 1 in the low 16 bits and the slot's generation in the next 16, so
// it fits the 32 bits a handle travels in; freeing a record moves the slot's generation on,
// so a stale handle finds nothing, even after its slot has been reused.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

template <class T>
struct HandleTable {
    std::vector<std::unique_ptr<T>> records;
    std::vector<uint16_t> generations;

    // The new record's handle value; 0 when every slot is taken.
    uintptr_t Add(std::unique_ptr<T> record)
    {
        size_t slot = 0;
        while (slot < records.size() && records[slot]) ++slot;
        if (slot >= 0xffff) return 0;
        if (slot == records.size()) {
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
        generations[slot] = (uint16_t)(generations[slot] % 0xffff + 1);
        return std::move(records[slot]);
    }

    int LiveCount() const
    {
        int n = 0;
        for (const auto& r : records) n += r != nullptr;
        return n;
    }

private:
    uintptr_t ValueOf(size_t slot) const { return (uintptr_t)(slot + 1) | (uintptr_t)generations[slot] << 16; }

    bool SlotOf(uintptr_t value, size_t* slot) const
    {
        if ((value & 0xffff) == 0 || (uint64_t)value >> 32 != 0) return false;
        *slot = (value & 0xffff) - 1;
        return *slot < records.size() && records[*slot] && ValueOf(*slot) == value;
    }
};
