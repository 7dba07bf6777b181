// Reading an icon file into SavedImage, then restoring WorkImage and the palette from it.
// Every check and its message comes in the order below; a failure leaves SavedImage empty
// and WorkImage as it was.
#include "files/files.h"

#include "files/current_file.h"
#include "files/ico_format.h"
#include "image/image.h"
#include "palette/palette.h"
#include "records/state.h"

#include <cstring>

namespace {

// clang-format off
enum ReadFailure {
    READ_OPEN, READ_NOT_ICON, READ_NO_DIRECTORY, READ_NOT_16_COLOR, READ_NOT_32X32,
    READ_NO_HEADER, READ_SEEK, READ_HEADER, READ_NO_BITS, READ_BITS, READ_NO_OTHERS,
    READ_DONE,  // no failure
};
// clang-format on

const char* const kReadMessages[] = {
    "Unable to open file:  %s",
    "File  %s  is not an icon file",
    "Unable to allocate memory for  %s  directory",
    "File  %s  is not a 16 color icon",
    "File  %s  is not a 32 X 32 icon",
    "Unable to allocate memory for  %s  bitmap header",
    "Error while searching icon file:  %s",
    "Error while reading bitmap info from icon file:  %s",
    "Unable to allocate memory for  %s  bitmap",
    "Error while reading bitmap from icon file:  %s",
    "Unable to allocate memory for  %s  other images",
};

struct Reading {
    LPCSTR shown;  // the path as the messages show it
    char path[MAX_PATH_CHARS];
    HFILE file = HFILE_ERROR;
    HLOCAL entry = 0;
    HGLOBAL whole = 0;  // the whole file, when it holds other images to keep
};

int FailRead(Reading& r, ReadFailure failure)
{
    if (failure == READ_OPEN) ResetFileDefaults();
    if (r.file != HFILE_ERROR) _lclose(r.file);
    if (r.entry) LocalFree(r.entry);
    if (r.whole) GlobalFree(r.whole);
    EmptyImageSlot(&SavedImage);
    ReportError(kReadMessages[failure], r.shown);
    return -1;
}

// A path without any dot gets ".ico"; one that would not fit is refused, never cut.
bool CopyReadPath(Reading& r, LPCSTR path)
{
    size_t length = std::strlen(path);
    bool addExtension = std::strchr(path, '.') == nullptr;
    if (length + (addExtension ? 4 : 0) >= MAX_PATH_CHARS) return false;
    std::memcpy(r.path, path, length + 1);
    if (addExtension) std::memcpy(r.path + length, ".ico", 5);
    r.shown = r.path;
    return true;
}

bool ReadFailed(UINT got) { return got == (UINT)HFILE_ERROR; }

// Steps from the directory entry to the image bits; the entry is held locked meanwhile.
ReadFailure ReadImage(Reading& r, const BYTE* entry)
{
    IcoVerdict verdict = CheckIconEntry(entry);
    if (verdict != ICO_ACCEPTED) return verdict == ICO_NOT_32X32 ? READ_NOT_32X32 : READ_NOT_16_COLOR;
    SavedImage.header = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, ICON_HEADER_BYTES);
    if (!SavedImage.header) return READ_NO_HEADER;
    if (_llseek(r.file, (LONG)EntryImageOffset(entry), 0) == HFILE_ERROR) return READ_SEEK;
    LockedBlock header(SavedImage.header);
    if (ReadFailed(_lread(r.file, header.bytes, ICON_HEADER_BYTES))) return READ_HEADER;
    if (CheckImageHeader(header.bytes) != ICO_ACCEPTED) return READ_NOT_16_COLOR;
    SavedImage.bits = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, ICON_BITS_BYTES);
    if (!SavedImage.bits) return READ_NO_BITS;
    LockedBlock bits(SavedImage.bits);
    if (ReadFailed(_lread(r.file, bits.bytes, ICON_BITS_BYTES))) return READ_BITS;
    SetHeaderSizeFromEntry(header.bytes, entry);
    MendColorsUsed(header.bytes);
    return READ_DONE;
}

// A file of several images is read whole, so that saving can write the others back.
ReadFailure KeepWholeFile(Reading& r)
{
    LONG size = _llseek(r.file, 0, 2);
    if (size == HFILE_ERROR || _llseek(r.file, 0, 0) == HFILE_ERROR) return READ_SEEK;
    r.whole = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (DWORD)size);
    if (!r.whole) return READ_NO_OTHERS;
    LockedBlock whole(r.whole);
    if (_lread(r.file, whole.bytes, (UINT)size) != (UINT)size) return READ_BITS;
    return READ_DONE;
}

}  // namespace

int ReadIconFile(LPCSTR path)
{
    Reading r;
    r.shown = path;
    EmptyImageSlot(&SavedImage);
    if (!CopyReadPath(r, path)) return FailRead(r, READ_OPEN);
    OFSTRUCT of;
    r.file = OpenFile(r.path, &of, OF_READ);
    if (r.file == HFILE_ERROR) return FailRead(r, READ_OPEN);
    BYTE dir[ICO_DIR_BYTES] = {};  // what a short file does not supply reads as zero
    if (ReadFailed(_lread(r.file, dir, ICO_DIR_BYTES)) || CheckIconDir(dir) != ICO_ACCEPTED)
        return FailRead(r, READ_NOT_ICON);
    r.entry = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, ICO_ENTRY_BYTES);
    if (!r.entry) return FailRead(r, READ_NO_DIRECTORY);
    BYTE* entry = (BYTE*)LocalLock(r.entry);
    _llseek(r.file, ICO_DIR_BYTES, 0);
    _lread(r.file, entry, ICO_ENTRY_BYTES);
    ReadFailure failure = ReadImage(r, entry);
    LocalUnlock(r.entry);
    if (failure == READ_DONE && IconCount(dir) > 1) failure = KeepWholeFile(r);
    if (failure != READ_DONE) return FailRead(r, failure);
    // The file keeps the directory it was found in, whatever directory is current later.
    SplitPath(SavedImage.dir, SavedImage.name, of.szPathName);
    SavedImage.flags |= SLOT_HAS_BUFFERS;
    DropKeptIconFile();
    KeptIconFile = r.whole;
    if (RestoreImage()) ReapplyColors();
    {
        LockedBlock bits(SavedImage.bits);
        RecolorTransparentBits(bits.bytes, EditorState.ScreenColor);
    }
    ShowCurrentFile();
    LocalFree(r.entry);
    _lclose(r.file);
    return 0;
}
