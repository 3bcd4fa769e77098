#include "platform/FileHolders.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/LaterWindows.h"
#include "platform/Text.h"

namespace {

// A Restart Manager session, ended on every path.
class TRmSession {
public:
    TRmSession()
    {
        const auto start = LaterWindows::RmStartSession();
        WCHAR key[LaterWindows::RmSessionKeyLength + 1] = {};
        // Started only where it can be ended too.
        Started = start && LaterWindows::RmEndSession() && start(&Handle, 0, key) == ERROR_SUCCESS;
    }
    ~TRmSession()
    {
        if (Started)
            LaterWindows::RmEndSession()(Handle);
    }
    TRmSession(const TRmSession &) = delete;
    TRmSession &operator=(const TRmSession &) = delete;

    bool Started = false;
    DWORD Handle = 0;
};

} // namespace

TStringList ProgramsHoldingFiles(const TStringList &paths)
{
    const auto registerResources = LaterWindows::RmRegisterResources();
    const auto getList = LaterWindows::RmGetList();
    TRmSession session;
    if (!session.Started || !registerResources || !getList || paths.empty())
        return {};
    std::vector<std::wstring> wide;
    for (const AnsiString &path : paths)
        wide.push_back(ToWide(path));
    std::vector<LPCWSTR> names;
    for (const std::wstring &path : wide)
        names.push_back(path.c_str());
    if (registerResources(session.Handle, static_cast<UINT>(names.size()), names.data(), 0, nullptr, 0, nullptr) !=
        ERROR_SUCCESS)
        return {};
    // Asked twice at most: programs may open the files between the count and the list.
    std::vector<LaterWindows::TRmProcessInfo> found;
    for (int attempt = 0;; ++attempt) {
        UINT needed = 0, count = static_cast<UINT>(found.size());
        DWORD reasons = 0;
        const DWORD result = getList(session.Handle, &needed, &count, found.data(), &reasons);
        if (result == ERROR_SUCCESS) {
            found.resize(std::min<std::size_t>(count, found.size()));
            break;
        }
        if (result != ERROR_MORE_DATA || attempt == 1)
            return {};
        found.assign(needed, {});
    }
    TStringList programs;
    for (const LaterWindows::TRmProcessInfo &info : found) {
        std::wstring name(info.AppName, std::find(info.AppName, std::end(info.AppName), L'\0'));
        if (name.empty())
            name = L"PID " + std::to_wstring(info.Process.ProcessId);
        const AnsiString program = ToAnsi(name);
        if (std::find(programs.begin(), programs.end(), program) == programs.end())
            programs.push_back(program);
    }
    return programs;
}
