// Accelerator tables and the matching of a keyboard message against one. Virtual-key
// entries match WM_KEYDOWN and WM_SYSKEYDOWN with exactly the entry's Shift, Ctrl and Alt;
// character entries match WM_CHAR (and WM_SYSCHAR with FALT).
#include "win/user/ui_internal.h"

#include <memory>

namespace {

constexpr UINT kKeyDown = 0x0100, kChar = 0x0102, kSysKeyDown = 0x0104, kSysChar = 0x0106;

std::vector<std::unique_ptr<AccelRecord>>& AccelTable() {
    static std::vector<std::unique_ptr<AccelRecord>> table(1);
    return table;
}

bool ModifiersMatch(BYTE fVirt, bool shift, bool control, bool alt) {
    return ((fVirt & FSHIFT) != 0) == shift && ((fVirt & FCONTROL) != 0) == control && ((fVirt & FALT) != 0) == alt;
}

}  // namespace

HACCEL AccelNew(const ACCEL* entries, int count) {
    auto record = std::make_unique<AccelRecord>();
    record->entries.assign(entries, entries + count);
    auto& table = AccelTable();
    for (size_t slot = 1; slot < table.size(); ++slot) {
        if (!table[slot]) {
            table[slot] = std::move(record);
            return reinterpret_cast<HACCEL>(slot);
        }
    }
    table.push_back(std::move(record));
    return reinterpret_cast<HACCEL>(table.size() - 1);
}

AccelRecord* AccelFromHandle(HACCEL handle) {
    auto& table = AccelTable();
    size_t slot = reinterpret_cast<uintptr_t>(handle);
    return slot < table.size() ? table[slot].get() : nullptr;
}

void AccelFree(HACCEL handle) {
    if (AccelFromHandle(handle)) AccelTable()[reinterpret_cast<uintptr_t>(handle)].reset();
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    if (!entries || count <= 0) return nullptr;
    return AccelNew(entries, count);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    if (!AccelFromHandle(table)) return FALSE;
    AccelFree(table);
    return TRUE;
}

const ACCEL* MatchAccelerator(const AccelRecord& table, UINT message, WPARAM key, bool shift, bool control,
                              bool alt) {
    bool keyMessage = message == kKeyDown || message == kSysKeyDown;
    bool charMessage = message == kChar || message == kSysChar;
    if (!keyMessage && !charMessage) return nullptr;
    for (const ACCEL& entry : table.entries) {
        if (keyMessage && (entry.fVirt & FVIRTKEY)) {
            if (entry.key == key && ModifiersMatch(entry.fVirt, shift, control, alt)) return &entry;
        } else if (charMessage && !(entry.fVirt & FVIRTKEY)) {
            bool wantsAlt = (entry.fVirt & FALT) != 0;
            if (entry.key == key && wantsAlt == (message == kSysChar)) return &entry;
        }
    }
    return nullptr;
}
