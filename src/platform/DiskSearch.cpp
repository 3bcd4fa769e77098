#include "platform/DiskSearch.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Text.h"
#include "platform/Windows.h"

void ListSearchDrives(TStringList &drives)
{
    drives.clear();
    DWORD mask = GetLogicalDrives();
    for (int bit = 0; bit < 26; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        AnsiString drive{static_cast<char>('A' + bit), ':'};
        UINT type = GetDriveTypeW(ToWide(drive).c_str());
        if (type != DRIVE_CDROM && type != DRIVE_REMOVABLE)
            drives.push_back(drive);
    }
}

namespace {
// One folder being listed: its path without trailing backslash and its open enumeration.
class TFolderListing {
public:
    explicit TFolderListing(AnsiString folder) : Folder(std::move(folder))
    {
        Handle = FindFirstFileW(ToWide(Folder + "\\*").c_str(), &Data);
        Pending = Handle != INVALID_HANDLE_VALUE;
    }
    ~TFolderListing()
    {
        if (Handle != INVALID_HANDLE_VALUE)
            FindClose(Handle);
    }
    TFolderListing(const TFolderListing &) = delete;
    TFolderListing &operator=(const TFolderListing &) = delete;

    bool Listed() const { return Handle != INVALID_HANDLE_VALUE; }

    // The next entry, or false at the end.
    bool Next(WIN32_FIND_DATAW &entry)
    {
        if (!Pending)
            return false;
        entry = Data;
        Pending = FindNextFileW(Handle, &Data) != FALSE;
        return true;
    }

    const AnsiString Folder;

private:
    HANDLE Handle;
    WIN32_FIND_DATAW Data;
    bool Pending;
};

bool IsDotEntry(const wchar_t *name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

bool IsMarker(const AnsiString &name, const TStringList &markers)
{
    return std::any_of(markers.begin(), markers.end(), [&](const AnsiString &m) { return SameText(name, m); });
}
} // namespace

AnsiString FindMarkerFolder(const AnsiString &startFolder, const TStringList &markers, const TSearchVisitor &visit)
{
    AnsiString start = startFolder;
    if (EndsWithBackslash(start))
        start.pop_back();
    std::vector<std::unique_ptr<TFolderListing>> open;
    open.push_back(std::make_unique<TFolderListing>(start));
    if (!open.back()->Listed())
        return {};
    auto report = [&](const AnsiString &path) {
        if (visit)
            visit(path);
    };
    while (!open.empty()) {
        TFolderListing &listing = *open.back();
        WIN32_FIND_DATAW entry;
        if (!listing.Next(entry)) {
            AnsiString finished = listing.Folder;
            open.pop_back();
            if (!open.empty()) // a subfolder that held no marker
                report(finished);
            continue;
        }
        if (IsDotEntry(entry.cFileName))
            continue;
        const std::optional<AnsiString> spelt = TryToAnsi(entry.cFileName);
        if (!spelt)
            continue; // a lone surrogate: no folder of ours can be named so
        const AnsiString &name = *spelt;
        AnsiString path = listing.Folder + '\\' + name;
        const DWORD attributes = entry.dwFileAttributes;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            auto sub = std::make_unique<TFolderListing>(path);
            if (sub->Listed())
                open.push_back(std::move(sub));
            else
                report(path); // a folder that cannot be listed holds nothing to find
            continue;
        }
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) && IsMarker(name, markers))
            return listing.Folder;
        report(path);
    }
    return {};
}
