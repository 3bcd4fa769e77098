#pragma once
// A JPEG picture decoded into a 24-bit device-independent bitmap, drawn unscaled with its
// top-left corner at a given point. Wizard pages and the background window show these.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/AnsiString.h"
#include "platform/gui/GuiTypes.h"

class TJpegPicture {
public:
    bool Empty() const { return PictureWidth == 0; }
    int Width() const { return PictureWidth; }
    int Height() const { return PictureHeight; }

    // Decodes the file. Raises EFileError when it cannot be read and EFormatError when it is not
    // a JPEG picture this program can decode; the picture keeps its earlier content then.
    void LoadFromFile(const AnsiString &path);
    void LoadFromMemory(const void *data, std::size_t size, const AnsiString &name);
    void Clear();

    void Draw(TDeviceContext dc, int x, int y) const;
    // The colour of one pixel (for checks of what was decoded).
    TColor Pixel(int x, int y) const;

private:
    int PictureWidth = 0, PictureHeight = 0;
    std::vector<std::uint8_t> Bits; // top-down rows of blue, green, red, each padded to 4 bytes
};
