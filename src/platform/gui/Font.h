#pragma once
// A font as the window designs describe it: face, pixel height, weight, underline and colour.
// Every window of the program uses "宋体" of the GB2312 character set; a system without it gets
// the nearest face it has (see DefaultFontName).

#include "core/AnsiString.h"
#include "platform/gui/GuiTypes.h"

struct TFont {
    AnsiString Name;  // empty: DefaultFontName()
    int Height = 12;  // character height in pixels
    bool Bold = false;
    bool Underline = false;
    TColor Color = clWindowText;

    bool operator==(const TFont &other) const
    {
        return Name == other.Name && Height == other.Height && Bold == other.Bold &&
               Underline == other.Underline && Color == other.Color;
    }
    bool operator!=(const TFont &other) const { return !(*this == other); }
};

// "宋体" when the system has it, otherwise the first of a few faces with the same characters,
// otherwise any face of the GB2312 character set, otherwise the system's dialog face. Decided
// once per process.
AnsiString DefaultFontName();
