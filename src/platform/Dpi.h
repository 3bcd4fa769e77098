#pragma once
// The display's DPI as Windows reports it to a DPI-aware program. The functions that tell the
// DPI of one window or monitor came with Windows 8.1 and 10 (platform/LaterWindows); older
// systems get the system-wide DPI.

#include "platform/Windows.h"

namespace Dpi {

// The system-wide DPI: the one every window has where there is no per-monitor DPI.
int System();
// The DPI of the monitor that shows the window.
int OfWindow(HWND window);
// The DPI of the monitor nearest to a point of the screen.
int AtPoint(int x, int y);
// The window rectangle for a client rectangle, with the frame as it is drawn at that DPI.
void AdjustWindowRect(RECT &rect, DWORD style, DWORD exStyle, int dpi);

} // namespace Dpi
