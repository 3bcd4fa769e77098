#pragma once
// A JPEG picture decoded into a 24-bit device-independent bitmap, drawn with its top-left corner
// at a given point: unscaled, or resampled to another size with a smoothing filter. Wizard pages
// and the background window show these.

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
    // Drawn resampled to width x height pixels. The last size drawn is kept, so that repainting
    // at one DPI resamples once.
    void DrawScaled(TDeviceContext dc, int x, int y, int width, int height) const;
    // The colour of one pixel (for checks of what was decoded).
    TColor Pixel(int x, int y) const;

private:
    int PictureWidth = 0, PictureHeight = 0;
    std::vector<std::uint8_t> Bits; // top-down rows of blue, green, red, each padded to 4 bytes

    mutable int ScaledWidth = 0, ScaledHeight = 0;
    mutable std::vector<std::uint8_t> ScaledBits; // as Bits, at the last size drawn
};

// Resamples top-down 24-bit rows (each padded to 4 bytes) to another size with a triangle
// (bilinear) filter, widened when shrinking so that every source pixel counts.
std::vector<std::uint8_t> ResampleBgr(const std::vector<std::uint8_t> &bits, int width, int height, int newWidth,
                                      int newHeight);
