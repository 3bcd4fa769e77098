#include "engine/PostInstall.h"

#include <exception>
#include <string>

#include "core/RunLog.h"
#include "engine/ActionCommands.h"
#include "engine/DosTime.h"
#include "engine/InstallJournal.h"
#include "engine/InstallWizard.h"
#include "engine/PathParts.h"
#include "platform/ChildProcess.h"
#include "platform/Dialogs.h"
#include "platform/Environment.h"
#include "platform/FileDelete.h"
#include "platform/FileTimes.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/System.h"

namespace {
constexpr std::uint32_t AttributeReadOnly = 0x01;
constexpr std::uint32_t AttributeHidden = 0x02;
constexpr std::uint32_t AttributeNormal = 0x80; // valid only alone

const char *const RunKeyPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"; // below HKEY_LOCAL_MACHINE
const char *const StartPageKeyPath = "SoftWare\\MicroSoft\\Internet Explorer\\Main"; // below HKEY_CURRENT_USER
const char *const StartPageValueName = "Start Page";

// The value is named after the file; its data is the path in quotes, as a command line, so that
// a path with blanks cannot be read as a shorter program path followed by arguments.
void AddToRunKey(const AnsiString &path, TInstallJournal *journal)
{
    if (journal)
        journal->KeyOpening("HKEY_LOCAL_MACHINE", RunKeyPath);
    TRegistryKey key;
    if (!key.OpenForWriting("HKEY_LOCAL_MACHINE", RunKeyPath)) {
        // No rights to the machine's Run key: the file just does not start with Windows.
        ReportToLog(TLogEvent::leGivenUp, path, "the machine's Run key cannot be opened for writing");
        return;
    }
    if (journal)
        journal->ValueWriting("HKEY_LOCAL_MACHINE", RunKeyPath, ExtractNamePart(path));
    key.WriteString(ExtractNamePart(path), "\"" + path + "\"");
    ReportToLog(TLogEvent::leRunValue, path);
}

void StartActionCommand(const TActionCommand &command)
{
    // Started and left alone: whether it worked is not checked.
    StartCommand(command.Program, command.CommandLine);
}

// False when the command was still running when the wait gave up; gaveUp has heard of it.
bool RunActionCommand(const TActionCommand &command, const TWaitGivenUp &gaveUp)
{
    if (RunCommandAndWait(command.Program, command.CommandLine, HelperWaitMs) != TCommandWait::GaveUp)
        return true;
    if (gaveUp)
        gaveUp(command.CommandLine);
    return false;
}

void OpenAfterInstall(const AnsiString &path, std::uint32_t osMajorVersion)
{
    if (osMajorVersion < 6) {
        ShellOpenFile(path, ExtractFolderPart(path));
        return;
    }
    std::uint32_t exitCode = 0;
    RunElevated(path, AnsiString(), exitCode);
}

void SetAttributesAndTime(const TCOMPILE_FILE_DATA &entry)
{
    SetFileAttributesOf(entry.Path, InstalledAttributes(entry.Flags));
    // A read-only file cannot be opened to set its time, and keeps its extraction time; a time
    // the DOS form cannot hold (before 1980, after 2107) leaves the time as it is.
    if (std::optional<TDosDateTime> time = OleDateToDosDateTime(entry.Time))
        SetLastWriteTimeFromDos(entry.Path, time->Date, time->Time);
}

void NoteNotUndoable(TInstallJournal *journal, const AnsiString &what)
{
    if (journal)
        journal->NotUndoable(what);
}

void RunFileActions(const TCOMPILE_FILE_DATA &entry, std::uint32_t osMajorVersion, bool settled,
                    const TWaitGivenUp &gaveUp, TInstallJournal *journal)
{
    const std::uint16_t flags = entry.Flags;
    if (flags & ifRunAtLogon)
        AddToRunKey(entry.Path, journal);
    if (flags & ifRegisterServer) {
        NoteNotUndoable(journal, "the server registration of " + entry.Path);
        StartActionCommand(RegisterServerCommand(GetSystemFolder(), entry.Path));
        ReportToLog(TLogEvent::leServer, entry.Path);
    }
    if (flags & ifInstallService) {
        NoteNotUndoable(journal, "the service installation of " + entry.Path);
        StartActionCommand(InstallServiceCommand(entry.Path));
        ReportToLog(TLogEvent::leService, entry.Path);
    }
    if (flags & ifOpenAfterInstall) {
        NoteNotUndoable(journal, "the opening of " + entry.Path);
        OpenAfterInstall(entry.Path, osMajorVersion);
        ReportToLog(TLogEvent::leProgramStarted, entry.Path, "opened after installation");
    }
    if (flags & ifImportRegFile) {
        NoteNotUndoable(journal, "the registry import of " + entry.Path);
        // The script goes only once the registry editor has read it.
        if (RunActionCommand(ImportRegFileCommand(RegeditPath(), entry.Path), gaveUp))
            DeleteFileQuietly(entry.Path);
    } else if (!settled) {
        SetAttributesAndTime(entry);
    }
}
} // namespace

std::uint32_t HelperWaitMs = 60000;

std::uint32_t InstalledAttributes(std::uint16_t flags)
{
    std::uint32_t attributes = 0;
    if (flags & ifReadOnly)
        attributes |= AttributeReadOnly;
    if (flags & ifHidden)
        attributes |= AttributeHidden;
    return attributes ? attributes : AttributeNormal;
}

AnsiString RegeditPath()
{
    AnsiString inSystemFolder = ProgramInFolder(GetSystemFolder(), "regedit.exe");
    if (FileExists(inSystemFolder))
        return inSystemFolder;
    return ProgramInFolder(SharedWindowsFolder(), "regedit.exe");
}

TStringList PrepareExistingFiles(const std::vector<TCOMPILE_FILE_DATA> &files, const TWaitGivenUp &gaveUp,
                                 TInstallJournal *journal)
{
    TStringList existing;
    for (const TCOMPILE_FILE_DATA &entry : files) {
        if (entry.Type == ftFile && (entry.Flags & ifInstall) && FileExists(entry.Path)) {
            existing.push_back(entry.Path);
            if (journal)
                journal->AttributesChanging(entry.Path);
            SetFileAttributesOf(entry.Path, AttributeNormal);
            // Waited for: the old copy must be let go before the file step replaces it.
            if (entry.Flags & ifRegisterServer) {
                NoteNotUndoable(journal, "the removed server registration of " + entry.Path);
                RunActionCommand(UnregisterServerCommand(GetSystemFolder(), entry.Path), gaveUp);
            }
            if (entry.Flags & ifInstallService) {
                NoteNotUndoable(journal, "the removed service of " + entry.Path);
                RunActionCommand(RemoveServiceCommand(entry.Path), gaveUp);
            }
        } else if (entry.Type == ftFolder) {
            if (journal)
                journal->AttributesChanging(entry.Path);
            SetFileAttributesOf(entry.Path, AttributeNormal);
        }
    }
    return existing;
}

void RunPostInstallActions(const std::vector<TCOMPILE_FILE_DATA> &files, std::uint32_t osMajorVersion,
                           const std::vector<bool> &settled, const TWaitGivenUp &gaveUp, TInstallJournal *journal)
{
    for (std::size_t i = 0; i < files.size(); ++i) {
        const TCOMPILE_FILE_DATA &entry = files[i];
        if (entry.Type == ftFile)
            RunFileActions(entry, osMajorVersion, i < settled.size() && settled[i], gaveUp, journal);
        else if (entry.Type == ftFolder)
            SetFileAttributesOf(entry.Path, InstalledAttributes(entry.Flags));
    }
}

void ShellOpen(const AnsiString &path) { ShellOpenFile(path, ExtractFolderPart(path)); }

void StoreHomePage(const AnsiString &address)
{
    try {
        TRegistryKey key;
        if (key.OpenForWriting("HKEY_CURRENT_USER", StartPageKeyPath))
            key.WriteString(StartPageValueName, address);
    } catch (const std::exception &) {
        // The start page is a courtesy at the very end: its failure must not spoil a finished run.
    }
}

void TInstallWizard::ReportWaitGivenUp(const AnsiString &commandLine)
{
    const std::string seconds = std::to_string(HelperWaitMs / 1000);
    ReportToLog(TLogEvent::leGivenUp, commandLine, "waited " + seconds + " s, left running");
    if (ProcessParms.Silent)
        return; // nobody to tell: the log says it
    // “<command line>”在 <n> 秒内没有结束，安装不再等待它，继续进行。
    ShowInfo("\xA1\xB0" + commandLine + "\xA1\xB1\xD4\xDA " + seconds +
             " \xC3\xEB\xC4\xDA\xC3\xBB\xD3\xD0\xBD\xE1\xCA\xF8\xA3\xAC\xB0\xB2\xD7\xB0\xB2\xBB\xD4\xD9\xB5\xC8"
             "\xB4\xFD\xCB\xFC\xA3\xAC\xBC\xCC\xD0\xF8\xBD\xF8\xD0\xD0\xA1\xA3");
}

TStringList TInstallWizard::PrepareExistingFiles()
{
    return ::PrepareExistingFiles(
        CompileInfo.Files, [this](const AnsiString &command) { ReportWaitGivenUp(command); }, &Journal);
}

void TInstallWizard::RunPostInstallActions()
{
    ::RunPostInstallActions(CompileInfo.Files, OSVersion.MajorVersion, FileStep.Settled,
                            [this](const AnsiString &command) { ReportWaitGivenUp(command); }, &Journal);
}
