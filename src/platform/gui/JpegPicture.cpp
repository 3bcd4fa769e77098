#include "platform/gui/JpegPicture.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <new>
#include <cstdio>
#include <stdexcept>

#include "core/Errors.h"
#include "platform/FileStream.h"
#include "platform/gui/GuiInternal.h"

extern "C" {
#include <jpeglib.h>
}

namespace {

// Pictures beyond this are refused before any pixel memory is taken: far larger than any
// screen, and a damaged header can claim 65535 x 65535.
constexpr std::uint64_t MaxPixels = 64u * 1024 * 1024;

struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// libjpeg is C: its fatal errors leave through longjmp, never through C++ unwinding.
void ErrorExit(j_common_ptr info)
{
    auto *error = reinterpret_cast<TJpegError *>(info->err);
    (*info->err->format_message)(info, error->Message);
    std::longjmp(error->Jump, 1);
}

// Warnings (a picture cut short, for instance) are not fatal: what was decoded is shown.
void IgnoreMessage(j_common_ptr, int) {}

std::size_t RowBytes(unsigned width) { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3); }

// The header of a bitmap in memory as the picture keeps it: 24-bit BGR, rows top-down.
BITMAPINFO TopDownBgrInfo(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The source pixels that one target pixel mixes, and how much of each.
struct TFilterTaps {
    int First = 0;
    std::vector<float> Weights;
};

std::vector<TFilterTaps> FilterTaps(int source, int target)
{
    const double scale = static_cast<double>(target) / source;
    const double support = scale < 1 ? 1 / scale : 1.0;
    std::vector<TFilterTaps> taps(static_cast<std::size_t>(target));
    for (int i = 0; i < target; ++i) {
        const double center = (i + 0.5) / scale - 0.5; // pixel centres line up
        const int first = static_cast<int>(std::ceil(center - support));
        const int last = static_cast<int>(std::floor(center + support));
        TFilterTaps &tap = taps[static_cast<std::size_t>(i)];
        tap.First = std::clamp(first, 0, source - 1);
        const int end = std::clamp(last, 0, source - 1);
        tap.Weights.assign(static_cast<std::size_t>(end - tap.First + 1), 0.0f);
        double total = 0;
        for (int j = first; j <= last; ++j) {
            const double weight = std::max(0.0, 1 - std::abs(j - center) / support);
            // Beyond the edges the edge pixel stands in.
            tap.Weights[static_cast<std::size_t>(std::clamp(j, 0, source - 1) - tap.First)] += static_cast<float>(weight);
            total += weight;
        }
        if (total <= 0) { // cannot happen with support >= 1; kept safe all the same
            tap.Weights.assign(1, 1.0f);
            tap.First = std::clamp(static_cast<int>(std::lround(center)), 0, source - 1);
            continue;
        }
        for (float &weight : tap.Weights)
            weight = static_cast<float>(weight / total);
    }
    return taps;
}

void CmykRowToBgr(const JSAMPLE *cmyk, std::uint8_t *bgr, unsigned width, bool inverted)
{
    for (unsigned x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        bgr[0] = static_cast<std::uint8_t>(y * k / 255);
        bgr[1] = static_cast<std::uint8_t>(m * k / 255);
        bgr[2] = static_cast<std::uint8_t>(c * k / 255);
    }
}

// Only plain C objects live in this frame, so a longjmp out of libjpeg skips no destructor.
// Returns false with the library's message when the data is not a decodable JPEG.
bool Decode(const std::uint8_t *data, std::size_t size, unsigned &width, unsigned &height,
            std::vector<std::uint8_t> &bits, char *message)
{
    jpeg_decompress_struct info;
    TJpegError error;
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = ErrorExit;
    error.Manager.emit_message = IgnoreMessage;
    error.Message[0] = 0;
    JSAMPLE *volatile cmykRow = nullptr; // volatile: read again after a longjmp
    if (setjmp(error.Jump)) {
        std::free(cmykRow);
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.Message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&info);
    if (static_cast<std::uint64_t>(info.output_width) * info.output_height > MaxPixels) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%ux%u pixels is more than this program shows",
                      info.output_width, info.output_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    const std::size_t stride = RowBytes(width);
    try {
        bits.assign(stride * height, 0);
    } catch (...) {
        jpeg_destroy_decompress(&info);
        throw;
    }
    if (cmyk) {
        cmykRow = static_cast<JSAMPLE *>(std::malloc(static_cast<std::size_t>(width) * 4));
        if (!cmykRow) {
            jpeg_destroy_decompress(&info);
            throw std::bad_alloc();
        }
    }
    while (info.output_scanline < info.output_height) {
        std::uint8_t *target = bits.data() + stride * info.output_scanline;
        JSAMPROW row = cmyk ? cmykRow : target;
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            CmykRowToBgr(cmykRow, target, width, info.saw_Adobe_marker);
    }
    std::free(cmykRow);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

void TJpegPicture::LoadFromFile(const AnsiString &path)
{
    TFileStream file(path, TFileStream::fmOpenRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    file.ReadExact(bytes.data(), bytes.size(), "picture");
    LoadFromMemory(bytes.data(), bytes.size(), path);
}

void TJpegPicture::LoadFromMemory(const void *data, std::size_t size, const AnsiString &name)
{
    unsigned width = 0, height = 0;
    std::vector<std::uint8_t> bits;
    char message[JMSG_LENGTH_MAX] = "";
    if (size == 0 || !Decode(static_cast<const std::uint8_t *>(data), size, width, height, bits, message) ||
        width == 0 || height == 0)
        throw EFormatError(name + ": not a readable JPEG picture" + (*message ? AnsiString(" (") + message + ")" : ""));
    PictureWidth = static_cast<int>(width);
    PictureHeight = static_cast<int>(height);
    Bits = std::move(bits);
    ScaledWidth = ScaledHeight = 0;
    ScaledBits.clear();
}

void TJpegPicture::Clear()
{
    PictureWidth = PictureHeight = 0;
    Bits.clear();
    ScaledWidth = ScaledHeight = 0;
    ScaledBits.clear();
}

void TJpegPicture::Draw(TDeviceContext dc, int x, int y) const
{
    if (Empty())
        return;
    const BITMAPINFO info = TopDownBgrInfo(PictureWidth, PictureHeight);
    SetDIBitsToDevice(dc, x, y, PictureWidth, PictureHeight, 0, 0, 0, PictureHeight, Bits.data(), &info,
                      DIB_RGB_COLORS);
}

void TJpegPicture::DrawScaled(TDeviceContext dc, int x, int y, int width, int height) const
{
    if (Empty() || width <= 0 || height <= 0)
        return;
    if (width == PictureWidth && height == PictureHeight) {
        Draw(dc, x, y);
        return;
    }
    if (static_cast<std::uint64_t>(width) * height > MaxPixels) { // far beyond any screen: let the system stretch
        const BITMAPINFO info = TopDownBgrInfo(PictureWidth, PictureHeight);
        SetStretchBltMode(dc, HALFTONE);
        StretchDIBits(dc, x, y, width, height, 0, 0, PictureWidth, PictureHeight, Bits.data(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
        return;
    }
    if (width != ScaledWidth || height != ScaledHeight) {
        ScaledBits = ResampleBgr(Bits, PictureWidth, PictureHeight, width, height);
        ScaledWidth = width;
        ScaledHeight = height;
    }
    const BITMAPINFO info = TopDownBgrInfo(width, height);
    SetDIBitsToDevice(dc, x, y, width, height, 0, 0, 0, height, ScaledBits.data(), &info, DIB_RGB_COLORS);
}

std::vector<std::uint8_t> ResampleBgr(const std::vector<std::uint8_t> &bits, int width, int height, int newWidth,
                                      int newHeight)
{
    const std::size_t sourceStride = RowBytes(static_cast<unsigned>(width));
    const std::size_t targetStride = RowBytes(static_cast<unsigned>(newWidth));
    const std::vector<TFilterTaps> across = FilterTaps(width, newWidth), down = FilterTaps(height, newHeight);
    // Rows first, into floats; then columns into bytes.
    std::vector<float> rows(static_cast<std::size_t>(height) * newWidth * 3);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *source = bits.data() + sourceStride * y;
        float *target = rows.data() + static_cast<std::size_t>(y) * newWidth * 3;
        for (int x = 0; x < newWidth; ++x) {
            const TFilterTaps &tap = across[static_cast<std::size_t>(x)];
            float b = 0, g = 0, r = 0;
            for (std::size_t k = 0; k < tap.Weights.size(); ++k) {
                const std::uint8_t *p = source + (static_cast<std::size_t>(tap.First) + k) * 3;
                b += tap.Weights[k] * p[0];
                g += tap.Weights[k] * p[1];
                r += tap.Weights[k] * p[2];
            }
            target[x * 3] = b, target[x * 3 + 1] = g, target[x * 3 + 2] = r;
        }
    }
    std::vector<std::uint8_t> result(targetStride * newHeight, 0);
    const std::size_t rowFloats = static_cast<std::size_t>(newWidth) * 3;
    for (int y = 0; y < newHeight; ++y) {
        const TFilterTaps &tap = down[static_cast<std::size_t>(y)];
        std::uint8_t *target = result.data() + targetStride * y;
        for (std::size_t i = 0; i < rowFloats; ++i) {
            float value = 0;
            for (std::size_t k = 0; k < tap.Weights.size(); ++k)
                value += tap.Weights[k] * rows[(static_cast<std::size_t>(tap.First) + k) * rowFloats + i];
            target[i] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        }
    }
    return result;
}

TColor TJpegPicture::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= PictureWidth || y >= PictureHeight)
        throw std::out_of_range("pixel outside the picture");
    const std::uint8_t *p = Bits.data() + RowBytes(static_cast<unsigned>(PictureWidth)) * y + x * 3;
    return RGBColor(p[2], p[1], p[0]);
}
