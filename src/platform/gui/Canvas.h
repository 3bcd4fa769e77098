#pragma once
// A device context lent to a paint handler. Its origin is the top-left corner of the control
// being painted, and drawing is clipped to that control.

#include "platform/gui/GuiTypes.h"

class TJpegPicture;

class TCanvas {
public:
    explicit TCanvas(TDeviceContext dc) : DC(dc) {}
    TDeviceContext Handle() const { return DC; }

    // The picture unscaled, its top-left corner at (x, y); what lies outside the control is cut.
    void Draw(int x, int y, const TJpegPicture &picture);
    void FillRect(const TRect &rect, TColor color);

private:
    TDeviceContext DC;
};
