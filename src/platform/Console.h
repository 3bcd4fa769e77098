#pragma once
// Text for whoever started this GUI program from a command line: a GUI program has no console of
// its own, but its output may be redirected (a deployment tool reading a pipe), or its parent may
// be a console window.

#include "core/AnsiString.h"

// Writes text (code-page-936 bytes, "\r\n" line ends) to the redirected standard output as
// UTF-8, or else to the parent's console; false when there is neither.
bool WriteToParentConsole(const AnsiString &text);
