// Accelerator tables and the matching of a keyboard message against one. Virtual-key
// entries match WM_KEYDOWN and WM_SYSKEYDOWN with exactly the entry's Shift, Ctrl and Alt;
// character entries match WM_CHAR (and WM_SYSCHAR with FALT).
#include "win/kernel/handle_table.h"
#include "win/user/ui_internal.h"

#include <memory>

namespace {

constexpr UINT kKeyDown = 0x0100, kChar = 0x0102, kSysKeyDown = 0x0104, kSysChar = 0x0106;

HandleTable<AccelRecord>& AccelTable()
{
    static HandleTable<AccelRecord> table;
    return table;
}

bool ModifiersMatch(BYTE fVirt, bool shift, bool control, bool alt)
{
    return ((fVirt & FSHIFT) != 0) == shift && ((fVirt & FCONTROL) != 0) == control && ((fVirt & FALT) != 0) == alt;
}

}  // namespace

HACCEL AccelNew(const ACCEL* entries, int count)
{
    auto record = std::make_unique<AccelRecord>();
    record->entries.assign(entries, entries + count);
    return reinterpret_cast<HACCEL>(AccelTable().Add(std::move(record)));
}

AccelRecord* AccelFromHandle(HACCEL handle) { return AccelTable().Find(reinterpret_cast<uintptr_t>(handle)); }

void AccelFree(HACCEL handle) { AccelTable().Remove(reinterpret_cast<uintptr_t>(handle)); }

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0) return nullptr;
    return AccelNew(entries, count);
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    if (!AccelFromHandle(table)) return FALSE;
    AccelFree(table);
    return TRUE;
}

const ACCEL* MatchAccelerator(const AccelRecord& table, UINT message, WPARAM key, bool shift, bool control, bool alt)
{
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
