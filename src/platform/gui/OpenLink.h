#pragma once
// Opens a web address (or any document) with the shell's "open" verb in a maximised window.
// Links on the wizard's pages use it; whether anything opened is not reported.

#include "core/AnsiString.h"

void OpenLink(const AnsiString &address);
