#pragma once
// The layer's one rule for turning the designs' pixels (drawn at 96 DPI) into a window's pixels
// at its DPI. Every edge is scaled on its own and rounded to the nearest pixel (halves away from
// zero); a size is the distance between its scaled edges. Controls that touch in the design
// therefore touch at every DPI, and at 96 DPI every value stays what it was.

#include <cstdint>

#include "platform/gui/GuiTypes.h"

constexpr int DesignDpi = 96;

inline int ScaleToDpi(int value, int dpi)
{
    const std::int64_t n = static_cast<std::int64_t>(value) * dpi * 2;
    return static_cast<int>(n >= 0 ? (n + DesignDpi) / (2 * DesignDpi) : -((-n + DesignDpi) / (2 * DesignDpi)));
}

inline TRect ScaleToDpi(const TRect &design, int dpi)
{
    const int left = ScaleToDpi(design.Left, dpi), top = ScaleToDpi(design.Top, dpi);
    return {left, top, ScaleToDpi(design.Right(), dpi) - left, ScaleToDpi(design.Bottom(), dpi) - top};
}

// The design coordinate whose scaled pixels hold this pixel: the largest x with
// ScaleToDpi(x) <= pixel. Hit tests in design coordinates then agree with what was painted.
inline int DesignCoordinate(int pixel, int dpi)
{
    // For x >= 0: ScaleToDpi(x) <= p  <=>  2*x*dpi < (2p+1)*96. A pixel left of or above the
    // origin gives a negative coordinate, outside every control.
    const std::int64_t limit = (2 * static_cast<std::int64_t>(pixel) + 1) * DesignDpi;
    const std::int64_t step = 2 * static_cast<std::int64_t>(dpi);
    // the smallest x with x*step >= limit, less one
    const std::int64_t ceiling = limit >= 0 ? (limit + step - 1) / step : -((-limit) / step);
    return static_cast<int>(ceiling - 1);
}

// The nearest design length of a window length (a client area measured in pixels).
inline int DesignLength(int pixels, int dpi)
{
    return static_cast<int>((static_cast<std::int64_t>(pixels) * DesignDpi * 2 + dpi) / (2 * static_cast<std::int64_t>(dpi)));
}

// The smallest design length whose scaled span covers this many pixels wherever it starts
// (a label sized to the text measured in its font at this DPI).
inline int DesignLengthCovering(int pixels, int dpi)
{
    return static_cast<int>((static_cast<std::int64_t>(pixels) * DesignDpi + dpi - 1) / dpi);
}
