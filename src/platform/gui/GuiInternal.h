#pragma once
// Shared by the widget layer's own sources only: the Windows side of fonts, colours and the
// window class that every form and panel uses.

#include "platform/Windows.h"

#include "platform/gui/Font.h"
#include "platform/gui/GuiTypes.h"

namespace Gui {

// A font handle shared by every control with the same font at the same DPI (the design's height
// scaled to it); lives until the process ends.
HFONT FontHandle(const TFont &font, int dpi);
COLORREF ToColorRef(TColor color);
// The class of our own windows (forms and panels); registered on first use.
const wchar_t *ContainerClassName();
HINSTANCE Instance();
// Posted to a top-level form when the keyboard focus has moved inside it.
constexpr UINT FocusMovedMessage = WM_APP + 1;

} // namespace Gui
