#include "platform/PathForms.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/RunLog.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "platform/Windows.h"

namespace {

// The messages, pieced together around the path as the system spells it.
constexpr std::string_view ProgramFolderBefore = "\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xCB\xF9\xD4\xDA\xB5\xC4\xCE\xC4\xBC\xFE\xBC\xD0\xA1\xB0"; // 安装程序所在的文件夹“
constexpr std::string_view TempFolderBefore = "\xC1\xD9\xCA\xB1\xCE\xC4\xBC\xFE\xBC\xD0\xA1\xB0"; // 临时文件夹“
constexpr std::string_view InstallFolderBefore = "\xB0\xB2\xD7\xB0\xCE\xC4\xBC\xFE\xBC\xD0\xA1\xB0"; // 安装文件夹“
constexpr std::string_view NoShortNameAfter = "\xA1\xB1\xB5\xC4\xC3\xFB\xB3\xC6\xBA\xAC\xD3\xD0\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4\xB4\xFA\xC2\xEB\xD2\xB3\xD2\xD4\xCD\xE2\xB5\xC4\xD7\xD6\xB7\xFB\xA3\xAC\xB6\xF8\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xBC\xD0\xC3\xBB\xD3\xD0\xBF\xC9\xD3\xC3\xB5\xC4\xB6\xCC\xCE\xC4\xBC\xFE\xC3\xFB\xA3\xA8" "8.3 \xB8\xF1\xCA\xBD\xA3\xA9\xA3\xAC\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xCE\xDE\xB7\xA8\xCA\xB9\xD3\xC3\xCB\xFC\xA1\xA3"; // ”的名称含有简体中文代码页以外的字符，而这个文件夹没有可用的短文件名（8.3 格式），安装程序无法使用它。
constexpr std::string_view MoveProgram = "\xC7\xEB\xB0\xD1\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xD2\xC6\xB5\xBD\xC3\xFB\xB3\xC6\xD6\xBB\xBA\xAC\xD6\xD0\xCE\xC4\xA1\xA2\xD3\xA2\xCE\xC4\xD7\xD6\xC4\xB8\xBB\xF2\xCA\xFD\xD7\xD6\xB5\xC4\xCE\xC4\xBC\xFE\xBC\xD0\xD6\xD0\xA3\xAC\xD4\xD9\xD4\xCB\xD0\xD0\xD2\xBB\xB4\xCE\xA1\xA3"; // 请把安装程序移到名称只含中文、英文字母或数字的文件夹中，再运行一次。
constexpr std::string_view ChangeTemp = "\xC7\xEB\xB0\xD1\xBB\xB7\xBE\xB3\xB1\xE4\xC1\xBF TEMP \xB8\xC4\xCE\xAA\xC1\xED\xD2\xBB\xB8\xF6\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xAC\xD4\xD9\xD4\xCB\xD0\xD0\xD2\xBB\xB4\xCE\xA1\xA3"; // 请把环境变量 TEMP 改为另一个文件夹，再运行一次。
constexpr std::string_view ChooseAnother = "\xC7\xEB\xC1\xED\xD1\xA1\xD2\xBB\xB8\xF6\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xBB\xC8\xF4\xD2\xAA\xD7\xB0\xD4\xDA\xD5\xE2\xC0\xEF\xA3\xAC\xC7\xEB\xCF\xC8\xBD\xA8\xBA\xC3\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xAC\xD4\xD9\xD1\xA1\xCB\xFC\xA1\xA3"; // 请另选一个文件夹；若要装在这里，请先建好这个文件夹，再选它。

// The short name of the existing object at path, when it has one that fits code page 936.
std::optional<AnsiString> ShortNameOf(const std::wstring &path)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(path.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FindClose(find);
    const std::wstring_view shortName(found.cAlternateFileName);
    if (shortName.empty() || !FitsCodePage936(shortName))
        return std::nullopt;
    return ToAnsi(shortName);
}

} // namespace

bool FitsCodePage936(std::wstring_view text) { return ToWide(ToAnsi(text)) == text; }

std::optional<AnsiString> AnsiPathOf(std::wstring_view path)
{
    if (FitsCodePage936(path))
        return ToAnsi(path);
    AnsiString result;
    std::wstring walked; // the path so far as the system spells it
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(L'\\', start), path.size());
        const std::wstring_view part = path.substr(start, end - start);
        walked += part;
        if (FitsCodePage936(part)) {
            result += ToAnsi(part);
        } else {
            // A wildcard would make the lookup below match some other object.
            if (part.find_first_of(L"*?") != std::wstring_view::npos)
                return std::nullopt;
            const std::optional<AnsiString> shortName = ShortNameOf(walked);
            if (!shortName)
                return std::nullopt;
            result += *shortName;
        }
        if (end < path.size()) {
            walked += L'\\';
            result += '\\';
        }
        start = end + 1;
    }
    return result;
}

AnsiString GivenPathForm(const AnsiString &given, std::wstring_view spelt)
{
    if (FitsCodePage936(spelt))
        return given;
    return AnsiPathOf(spelt).value_or(given);
}

namespace {
std::wstring UnusablePathMessage(TPathRole role, std::wstring_view path)
{
    std::string_view before = InstallFolderBefore, advice = ChooseAnother;
    if (role == TPathRole::prProgramFolder) {
        before = ProgramFolderBefore;
        advice = MoveProgram;
        path = path.substr(0, std::min(path.rfind(L'\\'), path.size())); // its folder
    } else if (role == TPathRole::prTempFolder) {
        before = TempFolderBefore;
        advice = ChangeTemp;
    }
    if (path.size() > 3 && path.back() == L'\\')
        path.remove_suffix(1);
    return ToWide(before) + std::wstring(path) + ToWide(NoShortNameAfter) + L"\r\n\r\n" + ToWide(advice);
}
} // namespace

void ShowUnusablePath(TPathRole role, std::wstring_view path) { ShowErrorBox(UnusablePathMessage(role, path)); }

AnsiString RequireAnsiPath(TPathRole role, std::wstring_view path)
{
    if (std::optional<AnsiString> ansi = AnsiPathOf(path))
        return *ansi;
    const std::wstring message = UnusablePathMessage(role, path);
    ReportToLog(TLogEvent::leError, ToAnsi(message)); // '?' where code page 936 cannot say the name
    ShowErrorBox(message);
    throw EAbort();
}
