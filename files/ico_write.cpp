// Writing WorkImage to an icon file and making that state the SavedImage. The file is
// written beside the old one and put in its place only when the whole icon is written, so
// a failed or short write leaves the file that was there as it was.
#include "files/files.h"

#include "files/current_file.h"
#include "files/ico_format.h"
#include "image/image.h"
#include "records/state.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

int FailWrite(LPCSTR message, LPCSTR path)
{
    EmptyImageSlot(&SavedImage);
    ReportError(message, path);
    return -1;
}

// SavedImage gets its blocks when it has none: a header with the current palette and a
// zero-filled bits block.
bool GiveSavedImageBlocks(LPCSTR path)
{
    if (SavedImage.flags & SLOT_HAS_BUFFERS) return true;
    SavedImage.header = CreateTempHeader();
    if (!SavedImage.header) {
        FailWrite("Unable to allocate memory for  %s  bitmap info", path);
        return false;
    }
    SavedImage.bits = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, ICON_BITS_BYTES);
    if (!SavedImage.bits) {
        FailWrite("Unable to allocate memory for  %s  bitmap", path);
        return false;
    }
    SavedImage.flags |= SLOT_HAS_BUFFERS;
    return true;
}

// The whole file in one write, checked for its full length; the other images of the file
// that was read go with the edited one.
bool WriteWholeFile(HFILE file)
{
    LockedBlock header(WorkImage.header), bits(WorkImage.bits);
    if (KeptIconFile) {
        LockedBlock kept(KeptIconFile);
        std::vector<BYTE> bytes =
            ComposeIconFileKeeping(header.bytes, bits.bytes, kept.bytes, GlobalSize(KeptIconFile));
        return _lwrite(file, bytes.data(), (UINT)bytes.size()) == bytes.size();
    }
    BYTE bytes[ICO_FILE_BYTES];
    ComposeIconFile(bytes, header.bytes, bits.bytes);
    return _lwrite(file, bytes, ICO_FILE_BYTES) == ICO_FILE_BYTES;
}

}  // namespace

int WriteIconFile(LPCSTR path)
{
    if (!GiveSavedImageBlocks(path)) return -1;
    CopyImageSlot(&SavedImage, &WorkImage);
    if (std::strlen(path) >= MAX_PATH_CHARS) {
        ResetFileDefaults();
        return FailWrite("Unable to save file:  %s", path);
    }
    // The file is recorded by its full path, so that a later Save writes this same file
    // whatever directory is current by then.
    std::string full;
    SplitPath(SavedImage.dir, SavedImage.name, KernelFullDosPath(path, &full) ? full.c_str() : path);
    WORD error = 0;
    HFILE file = KernelCreateReplacement(path, &error);
    if (file == HFILE_ERROR) {
        ResetFileDefaults();
        if (error == KERNEL_FOREIGN_LINK)
            return FailWrite("Unable to save file:  %s  is a link that another user made in a shared folder", path);
        return FailWrite("Unable to save file:  %s", path);
    }
    if (!WriteWholeFile(file)) {
        KernelAbandonReplacement(file);
        return FailWrite("Unable to save file:  %s", path);
    }
    if (!KernelCommitReplacement(file)) return FailWrite("Unable to save file:  %s", path);
    ShowCurrentFile();
    return 0;
}
