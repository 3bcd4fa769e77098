#pragma once
// Names for screen readers where the system cannot find one: a control without a caption of its
// own whose label the form paints (our labels have no window for the system to look beside).

#include <string>

#include "core/AnsiString.h"
#include "platform/Windows.h"

namespace Gui {

// The answer to WM_GETOBJECT for a control's client object: the system's standard object for
// the control, with this name. 0 when no object could be made (the system then answers alone).
LRESULT AccessibleObjectNamed(HWND window, WPARAM flags, const std::wstring &name);

} // namespace Gui

// A caption as it is read: "&x" is x, "&&" is "&".
AnsiString WithoutMnemonic(const AnsiString &caption);
