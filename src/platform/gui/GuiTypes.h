#pragma once
// The small value types of the widget layer. Window and device handles are named through the
// forward declarations that <windows.h> itself uses, so that code above platform/ can hold them
// without including the Windows headers.

#include <cstdint>

struct HWND__;
struct HDC__;
using TWindowHandle = HWND__ *;
using TDeviceContext = HDC__ *;

struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool Contains(int x, int y) const { return x >= Left && x < Right() && y >= Top && y < Bottom(); }
};

// 0x00BBGGRR as the system stores colours; the high bit marks a system colour index.
using TColor = std::uint32_t;
constexpr TColor RGBColor(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
constexpr TColor SystemColorFlag = 0x80000000u;
constexpr TColor clBtnFace = SystemColorFlag | 15;   // COLOR_BTNFACE
constexpr TColor clWindow = SystemColorFlag | 5;     // COLOR_WINDOW
constexpr TColor clWindowText = SystemColorFlag | 8; // COLOR_WINDOWTEXT
constexpr TColor clBlue = RGBColor(0, 0, 255);

// Which edges of its parent a control keeps its distance to when the parent changes size.
enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;
constexpr TAnchors akTopLeft = akLeft | akTop;
constexpr TAnchors akAll = akLeft | akTop | akRight | akBottom;

enum class TAlign { alNone, alClient };

enum class TCursor { crDefault, crHandPoint, crHourGlass };

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };
