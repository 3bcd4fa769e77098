#pragma once
// A device context lent to a paint handler. Its origin is the top-left corner of the control
// being painted, and drawing is clipped to that control. Coordinates are the design's (96 DPI);
// the canvas scales them to the DPI of the window it paints.

#include "platform/gui/GuiTypes.h"

class TJpegPicture;

class TCanvas {
public:
    explicit TCanvas(TDeviceContext dc, int dpi = 96) : DC(dc), CanvasDpi(dpi) {}
    TDeviceContext Handle() const { return DC; }
    int Dpi() const { return CanvasDpi; }

    // The picture with its top-left corner at (x, y), scaled to the DPI with smoothing (at 96
    // DPI pixel for pixel); what lies outside the control is cut.
    void Draw(int x, int y, const TJpegPicture &picture);
    // The picture pixel for pixel at whatever DPI, its corner at (x, y) in the window's pixels:
    // for backdrops measured in screen pixels.
    void DrawUnscaled(int x, int y, const TJpegPicture &picture);
    void FillRect(const TRect &rect, TColor color);

private:
    TDeviceContext DC;
    int CanvasDpi;
};
