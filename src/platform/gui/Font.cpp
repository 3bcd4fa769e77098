#include "platform/gui/Font.h"

#include <map>
#include <tuple>

#include "platform/Text.h"
#include "platform/gui/GuiInternal.h"
#include "platform/gui/Scaling.h"

namespace {

const char *const SongTi = "\xCB\xCE\xCC\xE5"; // 宋体

int CALLBACK NoteFace(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    return 0;
}

bool HasFace(HDC dc, const std::wstring &face)
{
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(dc, &query, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

int CALLBACK TakeFace(const LOGFONTW *font, const TEXTMETRICW *, DWORD, LPARAM result)
{
    auto &face = *reinterpret_cast<std::wstring *>(result);
    if (font->lfFaceName[0] == L'@') // the vertical-writing twin of a face
        return 1;
    face = font->lfFaceName;
    return 0;
}

AnsiString FindDefaultFontName()
{
    HDC dc = GetDC(nullptr);
    std::wstring face;
    // After SimSun, faces drawn for small pixel sizes come first: at 12 pixels an outline-only
    // face loses strokes.
    for (const std::wstring &candidate :
         {ToWide(SongTi), std::wstring(L"SimSun"), std::wstring(L"NSimSun"), std::wstring(L"WenQuanYi Zen Hei Sharp"),
          std::wstring(L"Microsoft YaHei"), std::wstring(L"WenQuanYi Micro Hei"), std::wstring(L"WenQuanYi Zen Hei")})
        if (HasFace(dc, candidate)) {
            face = candidate;
            break;
        }
    if (face.empty()) {
        LOGFONTW query{};
        query.lfCharSet = GB2312_CHARSET;
        EnumFontFamiliesExW(dc, &query, TakeFace, reinterpret_cast<LPARAM>(&face), 0);
    }
    ReleaseDC(nullptr, dc);
    if (face.empty()) {
        LOGFONTW system{};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof system, &system);
        face = system.lfFaceName;
    }
    return ToAnsi(face);
}

} // namespace

AnsiString DefaultFontName()
{
    static const AnsiString name = FindDefaultFontName();
    return name;
}

namespace Gui {

HFONT FontHandle(const TFont &font, int dpi)
{
    using TKey = std::tuple<AnsiString, int, bool, bool>;
    static std::map<TKey, HFONT> fonts; // a handful per process, released by the system at exit
    AnsiString name = font.Name.empty() ? DefaultFontName() : font.Name;
    const int height = ScaleToDpi(font.Height, dpi);
    TKey key{name, height, font.Bold, font.Underline};
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    HFONT handle = CreateFontW(-height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, font.Underline,
                               FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, ToWide(name).c_str());
    if (!handle)
        handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts.emplace(key, handle);
    return handle;
}

COLORREF ToColorRef(TColor color)
{
    return color & SystemColorFlag ? GetSysColor(static_cast<int>(color & 0xFF)) : static_cast<COLORREF>(color);
}

} // namespace Gui
