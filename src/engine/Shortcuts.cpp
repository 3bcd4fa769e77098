#include "engine/Shortcuts.h"

#include <algorithm>

#include "core/RunLog.h"
#include "engine/InternetShortcutText.h"
#include "engine/InstallJournal.h"
#include "engine/InstallWizard.h"
#include "engine/PathParts.h"
#include "platform/FileDelete.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/ShellLink.h"
#include "platform/System.h"
#include "platform/Text.h"

namespace {
constexpr std::string_view PinVerbText = "\xCB\xF8\xB6\xA8\xB5\xBD\xC8\xCE\xCE\xF1\xC0\xB8"; // 锁定到任务栏
// Exact bytes, letter case included: only the folder that ResolveShortcutFolder makes for the
// quick-launch word has it.
constexpr std::string_view QuickLaunchFolderText = "\\Microsoft\\Internet Explorer\\Quick Launch";
// A file of the shortcut's name goes: with a journal it waits aside until the run is over.
void ClearShortcutFile(const AnsiString &path, TInstallJournal *journal)
{
    if (journal)
        journal->FileWriting(path);
    else if (FileExists(path))
        DeleteFileQuietly(path);
}
} // namespace

void WriteLinkFile(const AnsiString &folder, const AnsiString &fileName, const AnsiString &target,
                   const AnsiString &iconFile, const AnsiString &description, const AnsiString &arguments)
{
    TShellLinkProperties link;
    link.Path = target;
    link.Arguments = arguments;
    link.Description = description;
    link.WorkingFolder = ExtractFolderPart(target);
    link.IconFile = iconFile;
    WriteShellLink(folder + "\\" + fileName, link);
}

void WriteUrlFile(const AnsiString &name, const AnsiString &address, const AnsiString &folder,
                  const AnsiString &iconFile)
{
    AnsiString path = InternetShortcutPath(folder, name);
    if (FileExists(path))
        DeleteFileQuietly(path); // a file that stays is replaced by the write, or makes it fail
    const auto ascii = [](const AnsiString &value) {
        return std::all_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    std::optional<TInternetShortcutValues> utf7;
    if (!ascii(address) || !ascii(iconFile))
        utf7 = TInternetShortcutValues{ToUtf7(address), ToUtf7(iconFile)};
    const AnsiString text =
        InternetShortcutText({ToSystemCodePage(address), ToSystemCodePage(iconFile)}, utf7);
    TFileStream file(path, TFileStream::fmCreate);
    file.Write(text.data(), text.size());
}

void PinToTaskbar(const AnsiString &linkPath)
{
    InvokeShellVerbs(ExtractFilePath(linkPath), ExtractFileName(linkPath), [](const AnsiString &verbName) {
        return FindText(verbName, PinVerbText) != std::string_view::npos;
    });
}

void CreateShortcut(const TCOMPILE_SHOTCUT_DATA &entry, const TShortcutPlaces &places, TCustomUnsLib &record)
{
    AnsiString folder = ResolveShortcutFolder(entry.Location, places.Parms, places.SpecialFolder);
    if (folder.empty())
        return;
    if (!FolderExists(folder))
        record.CreateFolderChain(folder);
    AnsiString linkPath = folder + "\\" + entry.Name + ".lnk";
    // Also for an Internet shortcut: a link of the same name from an earlier version goes.
    ClearShortcutFile(linkPath, record.Journal);
    switch (entry.Kind) {
    case skShellLink:
        WriteLinkFile(folder, entry.Name + ".lnk", entry.Target, entry.IconFile, entry.Description, entry.Arguments);
        record.AddFileEntry(linkPath, 0, ukFile);
        ReportToLog(TLogEvent::leShortcut, linkPath, entry.Target);
        if (places.OSMajorVersion >= 6 && folder.find(QuickLaunchFolderText) != AnsiString::npos) {
            PinToTaskbar(linkPath);
            if (record.Journal)
                record.Journal->NotUndoable("the taskbar pin of " + linkPath);
        }
        break;
    case skInternetShortcut:
        ClearShortcutFile(InternetShortcutPath(folder, entry.Name), record.Journal);
        WriteUrlFile(entry.Name, entry.Target, folder, entry.IconFile);
        record.AddFileEntry(InternetShortcutPath(folder, entry.Name), 0, ukFile);
        ReportToLog(TLogEvent::leShortcut, InternetShortcutPath(folder, entry.Name), entry.Target);
        break;
    case skShellLinkIfTarget:
        if (entry.Target.empty())
            break;
        WriteLinkFile(folder, entry.Name + ".lnk", entry.Target, entry.IconFile, entry.Description, entry.Arguments);
        record.AddFileEntry(linkPath, 0, ukFile);
        ReportToLog(TLogEvent::leShortcut, linkPath, entry.Target);
        break;
    default:
        break; // a kind this program does not know: nothing is made
    }
}

void CreateShortcuts(const std::vector<TCOMPILE_SHOTCUT_DATA> &entries, const TShortcutPlaces &places,
                     TCustomUnsLib &record)
{
    for (const TCOMPILE_SHOTCUT_DATA &entry : entries)
        CreateShortcut(entry, places, record);
}

void TInstallWizard::CreateShortcuts()
{
    for (const TCOMPILE_SHOTCUT_DATA &entry : CompileInfo.Shortcuts)
        CreateShortcut(entry);
}

void TInstallWizard::CreateShortcut(const TCOMPILE_SHOTCUT_DATA &entry)
{
    ::CreateShortcut(entry, {ProcessParms, GetSpecialFolderPath, OSVersion.MajorVersion}, UnsLib);
}
