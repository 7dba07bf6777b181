// The in-memory icon: the image slots WorkImage and SavedImage, the undo copy, and the
// operations on the program-wide image. The blocks have the byte layout of the image inside
// an .ico file (pixels.h), so the file is read and written as whole blocks and the windows
// draw the colour plane straight from the block through the header.
#pragma once

#include "image/pixels.h"
#include "win/windows.h"

// ---- The image slots --------------------------------------------------------------------

constexpr BYTE SLOT_HAS_BUFFERS = 0x01;

struct IconImage {
    BYTE flags;                 // SLOT_HAS_BUFFERS: bits and header exist
    HGLOBAL bits;               // the IconBits block, 0 if none
    HGLOBAL header;             // the IconHeader block, 0 if none
    char name[MAX_PATH_CHARS];  // file name with extension, no directory
    char dir[MAX_PATH_CHARS];   // directory ending with its last '\' or ':', or empty
};

extern IconImage WorkImage;   // the image being edited; only its two blocks are used
extern IconImage SavedImage;  // the image as last loaded or saved, naming the current file
extern HGLOBAL UndoBits;      // the single undo copy of the pixels, or 0

// The palette in use: the built-in one until a file or Restore brings another.
extern COLORREF ColorTable[16];
int ColorIndexOf(COLORREF color);  // exact match in ColorTable, else 15 (white)

// ---- Operations on the program-wide image ----------------------------------------------

void RecolorTransparent();
BOOL CreateBlankImage();
HGLOBAL CreateTempHeader();

// Whole-image operations.
void FlipHorizontal();
void FlipVertical();
void RotateLeft();
void FloodFill(WORD mouseX, WORD mouseY, int fillColor);
// Clear and Restore answer true when they changed the palette: the caller then chooses the
// colours in use again from the new palette (ReapplyColors).
bool ClearImage();

// Undo, restore and change detection.
void SaveUndo();
void UndoEdit();
void DiscardUndo();
void CopyBits(HGLOBAL destination, HGLOBAL source);
void CopyImageSlot(IconImage* destination, const IconImage* source);
bool RestoreImage();
int CompareWithSaved();
// An untitled image counts as changed unless it is blank.
bool ImageChanged();

// Drops a slot's blocks and forgets its file (flags, name and dir cleared).
void EmptyImageSlot(IconImage* slot);

// Asks the edit and sample windows to repaint from WorkImage, or the whole main window when
// the palette changed (the colour buttons show it).
void RepaintImage(bool paletteChanged);

// A block locked for the length of a scope.
struct LockedBlock {
    HGLOBAL handle;
    BYTE* bytes;
    explicit LockedBlock(HGLOBAL block) : handle(block), bytes((BYTE*)GlobalLock(block)) {}
    ~LockedBlock()
    {
        if (bytes) GlobalUnlock(handle);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
};
