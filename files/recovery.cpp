// Unsaved changes kept for the next start: while the image differs from its file, its
// bytes wait in KERNEL's recovery store, which writes them out should the program be ended
// before it can ask (a signal, the display gone). At the next start each such file is
// offered back.
//
// A recovery file begins with the image as an icon file, so that any icon tool opens it,
// followed by a mark, whether there was a current file, that file's image as last loaded
// or saved (the base of Restore and of the change test), and its path.
#include "files/files.h"

#include "files/current_file.h"
#include "files/ico_format.h"
#include "image/image.h"
#include "palette/palette.h"
#include "records/state.h"

#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr char kMark[] = "Morvane recovery 1\n";
constexpr size_t kMarkBytes = sizeof kMark - 1;

UINT ComposeRecovery(BYTE* out)
{
    {
        LockedBlock header(WorkImage.header), bits(WorkImage.bits);
        if (!header.bytes || !bits.bytes) return 0;
        ComposeIconFile(out, header.bytes, bits.bytes);
    }
    size_t at = ICO_FILE_BYTES;
    std::memcpy(out + at, kMark, kMarkBytes);
    at += kMarkBytes;
    bool titled = SavedImage.flags & SLOT_HAS_BUFFERS;
    out[at++] = titled ? 1 : 0;
    if (titled) {
        LockedBlock header(SavedImage.header), bits(SavedImage.bits);
        if (!header.bytes || !bits.bytes) return 0;
        ComposeIconFile(out + at, header.bytes, bits.bytes);
        at += ICO_FILE_BYTES;
        std::string path = std::string(SavedImage.dir) + SavedImage.name;
        if (at + path.size() + 1 > KERNEL_MAX_RECOVERY_BYTES) return 0;
        std::memcpy(out + at, path.c_str(), path.size() + 1);
        at += path.size() + 1;
    }
    return static_cast<UINT>(at);
}

// An icon as the composer wrote it, into a 104-byte header and 640 bits as held in memory.
bool TakeIcon(const BYTE* file, BYTE* header, BYTE* bits)
{
    const BYTE* entry = file + ICO_DIR_BYTES;
    if (CheckIconDir(file) != ICO_ACCEPTED || CheckIconEntry(entry) != ICO_ACCEPTED ||
        EntryImageOffset(entry) != ICO_IMAGE_OFFSET || CheckImageHeader(file + ICO_IMAGE_OFFSET) != ICO_ACCEPTED)
        return false;
    std::memcpy(header, file + ICO_IMAGE_OFFSET, ICON_HEADER_BYTES);
    SetHeaderSizeFromEntry(header, entry);
    std::memcpy(bits, file + ICO_IMAGE_OFFSET + ICON_HEADER_BYTES, ICON_BITS_BYTES);
    RecolorTransparentBits(bits, EditorState.ScreenColor);
    return true;
}

struct Recovered {
    BYTE workHeader[ICON_HEADER_BYTES], workBits[ICON_BITS_BYTES];
    bool titled = false;
    BYTE savedHeader[ICON_HEADER_BYTES], savedBits[ICON_BITS_BYTES];
    std::string path, name;
};

bool ParseRecovery(const std::string& bytes, Recovered* r)
{
    const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data());
    size_t at = ICO_FILE_BYTES + kMarkBytes + 1;
    if (bytes.size() < at || std::memcmp(data + ICO_FILE_BYTES, kMark, kMarkBytes) != 0 ||
        !TakeIcon(data, r->workHeader, r->workBits))
        return false;
    r->titled = data[at - 1] == 1;
    if (!r->titled) return bytes.size() == at;
    if (bytes.size() < at + ICO_FILE_BYTES + 1 || !TakeIcon(data + at, r->savedHeader, r->savedBits)) return false;
    at += ICO_FILE_BYTES;
    size_t end = bytes.find('\0', at);
    if (end == std::string::npos || end == at || end + 1 != bytes.size() || end - at >= MAX_PATH_CHARS) return false;
    r->path = bytes.substr(at, end - at);
    char dir[MAX_PATH_CHARS], name[MAX_PATH_CHARS];
    SplitPath(dir, name, r->path.c_str());
    r->name = name;
    return !r->name.empty();
}

void Fill(HGLOBAL block, const BYTE* bytes, size_t count)
{
    LockedBlock to(block);
    std::memcpy(to.bytes, bytes, count);
}

// The recovered image becomes WorkImage (its palette the colour table), and the file it
// was an unsaved change of the current file again, so that the image counts as changed.
bool TakeRecovered(const Recovered& r)
{
    EmptyImageSlot(&SavedImage);
    SavedImage.header = GlobalAlloc(GMEM_MOVEABLE, ICON_HEADER_BYTES);
    SavedImage.bits = GlobalAlloc(GMEM_MOVEABLE, ICON_BITS_BYTES);
    if (!SavedImage.header || !SavedImage.bits) {
        EmptyImageSlot(&SavedImage);
        ReportError("Unable to allocate memory for  %s  bitmap", r.titled ? r.name.c_str() : "[untitled]");
        return false;
    }
    Fill(SavedImage.header, r.workHeader, ICON_HEADER_BYTES);
    Fill(SavedImage.bits, r.workBits, ICON_BITS_BYTES);
    SavedImage.flags |= SLOT_HAS_BUFFERS;
    if (RestoreImage()) ReapplyColors();
    if (!r.titled) {
        EmptyImageSlot(&SavedImage);
        SetWindowText(MainWindow, "Morvane - [untitled]");
        return true;
    }
    Fill(SavedImage.header, r.savedHeader, ICON_HEADER_BYTES);
    Fill(SavedImage.bits, r.savedBits, ICON_BITS_BYTES);
    SplitPath(SavedImage.dir, SavedImage.name, r.path.c_str());
    ShowCurrentFile();
    return true;
}

std::string DateOf(long long written)
{
    time_t when = static_cast<time_t>(written);
    struct tm local;
    char text[32] = "";
    if (localtime_r(&when, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

void KeepRecovery()
{
    static BYTE kept[KERNEL_MAX_RECOVERY_BYTES];
    static UINT keptSize = 0;
    if (!WorkImage.header || !WorkImage.bits) return;
    if (!ImageChanged()) {
        KernelDropRecovery();
        keptSize = 0;
        return;
    }
    BYTE bytes[KERNEL_MAX_RECOVERY_BYTES];
    UINT size = ComposeRecovery(bytes);
    if (size == 0 || (size == keptSize && std::memcmp(bytes, kept, size) == 0)) return;
    if (!KernelKeepRecovery(bytes, size)) return;
    std::memcpy(kept, bytes, size);
    keptSize = size;
}

void ForgetRecovery() { KernelDropRecovery(); }

bool OfferRecoveries()
{
    KernelRecovery found;
    while (KernelTakeRecovery(&found)) {
        Recovered r;
        if (!ParseRecovery(found.bytes, &r)) {
            KernelEndRecovery(KERNEL_RECOVERY_LEAVE);  // not ours to judge: left as it is
            continue;
        }
        std::string question = "Morvane found unsaved changes to " + (r.titled ? r.name : std::string("[untitled]")) +
                               " from " + DateOf(found.written) + ". Restore them?";
        if (MessageBox(MainWindow, question.c_str(), "Morvane", MB_YESNO | MB_ICONQUESTION) != IDYES) {
            KernelEndRecovery(KERNEL_RECOVERY_REMOVE);
            continue;
        }
        if (!TakeRecovered(r)) {
            KernelEndRecovery(KERNEL_RECOVERY_LEAVE);
            return false;
        }
        KernelEndRecovery(KERNEL_RECOVERY_ADOPT);
        return true;
    }
    return false;
}
