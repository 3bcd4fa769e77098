// The file step of an installation: folders first, then every installed file, block by block,
// from the package or from its volume files.
#include "engine/InstallWizard.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "core/Errors.h"
#include "core/RunLog.h"
#include "engine/DosTime.h"
#include "engine/PathParts.h"
#include "engine/PostInstall.h"
#include "engine/SpaceNeeded.h"
#include "package/PackageCarrier.h"
#include "package/Volumes.h"
#include "platform/Application.h"
#include "platform/FileHolders.h"
#include "platform/Dialogs.h"
#include "platform/DiskSpace.h"
#include "platform/FileStream.h"
#include "platform/FileTimes.h"
#include "platform/FileRemoval.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/SystemError.h"

namespace {

// 请确认“<volume>”存放在您磁盘或者光盘里后，CRLF 点击“重试”按钮继续后面操作。
AnsiString VolumePrompt(const AnsiString &volumePath)
{
    return "\xC7\xEB\xC8\xB7\xC8\xCF\xA1\xB0" + volumePath +
           "\xA1\xB1\xB4\xE6\xB7\xC5\xD4\xDA\xC4\xFA\xB4\xC5\xC5\xCC\xBB\xF2\xD5\xDF\xB9\xE2\xC5\xCC\xC0\xEF\xBA\xF3\xA3\xAC"
           "\r\n"
           "\xB5\xE3\xBB\xF7\xA1\xB0\xD6\xD8\xCA\xD4\xA1\xB1\xB0\xB4\xC5\xA5\xBC\xCC\xD0\xF8\xBA\xF3\xC3\xE6\xB2\xD9\xD7\xF7\xA1\xA3";
}

// Asks for a missing volume until it is there or the user cancels.
bool WaitForVolume(const AnsiString &volumePath)
{
    while (!FileExists(volumePath))
        if (!AskRetry(VolumePrompt(volumePath)))
            return false;
    return true;
}

// 下列文件正在使用中，无法替换：
constexpr const char *InUseHeading = "\xCF\xC2\xC1\xD0\xCE\xC4\xBC\xFE\xD5\xFD\xD4\xDA\xCA\xB9\xD3\xC3\xD6\xD0\xA3\xAC\xCE\xDE\xB7\xA8\xCC\xE6\xBB\xBB\xA3\xBA";
// 请关闭使用它们的程序后点击“重试”；点击“忽略”在重新启动计算机时替换它们；点击“中止”取消安装。
constexpr const char *InUseChoices =
    "\xC7\xEB\xB9\xD8\xB1\xD5\xCA\xB9\xD3\xC3\xCB\xFC\xC3\xC7\xB5\xC4\xB3\xCC\xD0\xF2\xBA\xF3\xB5\xE3\xBB\xF7\xA1\xB0\xD6\xD8\xCA\xD4\xA1\xB1\xA3\xBB"
    "\xB5\xE3\xBB\xF7\xA1\xB0\xBA\xF6\xC2\xD4\xA1\xB1\xD4\xDA\xD6\xD8\xD0\xC2\xC6\xF4\xB6\xAF\xBC\xC6\xCB\xE3\xBB\xFA\xCA\xB1\xCC\xE6\xBB\xBB\xCB\xFC\xC3\xC7\xA3\xBB"
    "\xB5\xE3\xBB\xF7\xA1\xB0\xD6\xD0\xD6\xB9\xA1\xB1\xC8\xA1\xCF\xFB\xB0\xB2\xD7\xB0\xA1\xA3";
// 以下程序正在使用这些文件：
constexpr const char *HoldersHeading = "\xD2\xD4\xCF\xC2\xB3\xCC\xD0\xF2\xD5\xFD\xD4\xDA\xCA\xB9\xD3\xC3\xD5\xE2\xD0\xA9\xCE\xC4\xBC\xFE\xA3\xBA";
// A box taller than the screen would hide its own buttons.
constexpr std::size_t ListedInUse = 10, ListedHolders = 5;

void AppendList(AnsiString &text, const TStringList &items, std::size_t listed)
{
    for (std::size_t i = 0; i < items.size() && i < listed; ++i)
        text += "\r\n" + items[i];
    if (items.size() > listed)
        text += "\r\n... (" + std::to_string(items.size() - listed) + ")";
}

AnsiString FilesInUseText(const TStringList &files, const TStringList &programs)
{
    AnsiString text = InUseHeading;
    AppendList(text, files, ListedInUse);
    if (!programs.empty()) {
        text += "\r\n\r\n" + AnsiString(HoldersHeading);
        AppendList(text, programs, ListedHolders);
    }
    return text + "\r\n\r\n" + InUseChoices;
}

// The entries whose attributes and time the file step may set on the file it has just written,
// as the per-file actions would set them later, sparing two more opens of each file. Only plain
// files qualify: a read-only one keeps its extraction time, a hidden one could not be replaced
// by a later entry, a registry script gets neither; and only a target no other entry shares,
// whose last word belongs to the per-file actions. Nor may a program started by the per-file
// actions (a registered server, a service, an opened file) run before the entry's time is set
// there: it may rewrite the file, which then still gets the package's time. So the entries from
// the first that starts a program on are left to the per-file actions.
std::vector<bool> FilesToSettle(const std::vector<TCOMPILE_FILE_DATA> &files)
{
    std::unordered_map<AnsiString, int> targets;
    for (const TCOMPILE_FILE_DATA &entry : files)
        if (entry.Type == ftFile)
            ++targets[AsciiUpperCase(entry.Path)];
    std::vector<bool> settle(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const TCOMPILE_FILE_DATA &entry = files[i];
        if (entry.Type == ftFile && (entry.Flags & (ifRegisterServer | ifInstallService | ifOpenAfterInstall)))
            break;
        settle[i] = entry.Type == ftFile && !(entry.Flags & (ifReadOnly | ifHidden | ifImportRegFile)) &&
                    targets[AsciiUpperCase(entry.Path)] == 1;
    }
    return settle;
}

} // namespace

AnsiString TInstallWizard::VersionText() const
{
    return std::to_string(OSVersion.MajorVersion) + "." + std::to_string(OSVersion.MinorVersion);
}

void TInstallWizard::InstallFiles(std::unique_ptr<TStream> &package)
{
    Progress.BytesDone = 1;
    Progress.BytesTotal = 0;
    for (const TCOMPILE_FILE_DATA &entry : CompileInfo.Files) {
        if (entry.Type == ftFile && (entry.Flags & ifInstall))
            Progress.BytesTotal += entry.Size;
        else if (entry.Type == ftFolder && !FolderExists(entry.Path))
            UnsLib.CreateFolderChain(entry.Path); // one that cannot be made fails the files it holds
    }
    const AnsiString version = VersionText();
    const std::vector<bool> settle = FilesToSettle(CompileInfo.Files);
    // Decided once: a side file that came or went halfway would send the remaining entries to
    // the wrong stream.
    FileStep.VolumeMode = FindPackageCarrier() == pcSideFile;
    FileStep.KnownFolder.clear();
    FileStep.Settled.assign(CompileInfo.Files.size(), false);
    FileStep.BlocksOfFile.clear();
    for (const BlockRecord &block : Blocks)
        FileStep.BlocksOfFile[block.FileId].push_back(block);

    for (std::size_t i = 0; i < CompileInfo.Files.size(); ++i) {
        const TCOMPILE_FILE_DATA &entry = CompileInfo.Files[i];
        if (entry.Type != ftFile)
            continue;
        Progress.CurrentFileName = entry.Path;
        if (!(entry.Flags & ifInstall))
            continue;
        // Skipped files stay counted in the total: such a run ends short of 100 %.
        if (!PassesSystemFilter(entry, version)) {
            ReportToLog(TLogEvent::leFileSkipped, entry.Path,
                        "for Windows " + entry.SystemFilter + " only, this is " + version);
            continue;
        }
        FileStep.Settled[i] = ExtractFileEntry(entry, package, settle[i]);
        UnsLib.AddFileEntry(entry.Path, entry.Flags, ukFile);
        UnsLib.InstalledBytes += static_cast<std::uint64_t>(std::max<std::int64_t>(entry.Size, 0));
        ReportToLog(TLogEvent::leFileWritten, entry.Path);
    }
}

void TInstallWizard::CheckFreeSpace() const
{
    std::map<char, std::uint64_t> needed = SpaceNeededByDrive(CompileInfo.Files, VersionText());
    if (CompileInfo.IsUninstallerEnabled()) {
        const AnsiString folder = UninstallerFolder();
        if (folder[1] == ':')
            needed[AsciiUpperCase(folder.substr(0, 1))[0]] += OnDisk(UninstallerImage.size()) + ClusterSize; // and its log
    }
    for (const auto &[drive, bytes] : needed) {
        const std::int64_t free = DriveFreeSpace(AnsiString(1, drive) + ":\\");
        if (free >= 0 && static_cast<std::uint64_t>(free) < bytes)
            throw EFileError("Not enough room on drive " + AnsiString(1, drive) + ": the installation needs " +
                             std::to_string(bytes) + " bytes there, " + std::to_string(free) + " are free");
    }
}

void TInstallWizard::DealWithFilesInUse(const TStringList &existing)
{
    InUse.clear();
    TStringList inUse;
    for (;;) {
        inUse.clear();
        for (const AnsiString &path : existing)
            if (IsFileInUse(path))
                inUse.push_back(path);
        if (inUse.empty())
            break;
        const TStringList programs = ProgramsHoldingFiles(inUse);
        if (!programs.empty())
            ReportToLog(TLogEvent::leNote, "Files in use, held by", JoinDelimited(programs));
        if (ProcessParms.Silent)
            break;
        const TRetryAnswer answer = AskRetryIgnore(FilesInUseText(inUse, programs));
        if (answer == TRetryAnswer::raCancel) {
            ReportToLog(TLogEvent::leNote, "Files in use: the user cancelled the installation");
            Outcome = TInstallOutcome::ioCancelled; // the run ends as a cancelled wizard does
            throw EAbort();
        }
        if (answer == TRetryAnswer::raIgnore)
            break;
    }
    for (const AnsiString &path : inUse)
        InUse.insert(AsciiUpperCase(path));
}

// The target opened for writing; one in use gets a new file beside it instead, which replaces
// it when the computer restarts.
std::unique_ptr<TFileStream> TInstallWizard::CreateTarget(const AnsiString &path)
{
    if (!InUse.count(AsciiUpperCase(path))) {
        try {
            return Journal.CreateFile(path); // an earlier file waits aside until the run is over
        } catch (const EFileInUse &) {
            InUse.insert(AsciiUpperCase(path)); // taken since the run looked
        }
    }
    AnsiString beside;
    std::unique_ptr<TFileStream> file = Journal.CreateBeside(path, beside);
    if (!ReplaceAtReboot(beside, path))
        RaiseLastError<EFileError>("Cannot replace the file in use \"" + path + "\" when the computer restarts");
    ReportToLog(TLogEvent::leKept, path, "in use: replaced when the computer restarts, from " + beside);
    ProcessParms.RebootWhenDone = true;
    return file;
}

const std::vector<BlockRecord> &TInstallWizard::BlocksOf(const TCOMPILE_FILE_DATA &entry) const
{
    static const std::vector<BlockRecord> none;
    auto found = FileStep.BlocksOfFile.find(entry.Id);
    return found == FileStep.BlocksOfFile.end() ? none : found->second;
}

bool TInstallWizard::ExtractFileEntry(const TCOMPILE_FILE_DATA &entry, std::unique_ptr<TStream> &package, bool settle)
{
    AnsiString folder = ExtractFolderPart(entry.Path);
    if (EndsWithBackslash(folder))
        folder.pop_back();
    if (!folder.empty() && folder != FileStep.KnownFolder) {
        if (!FolderExists(folder)) {
            const AnsiString failure = UnsLib.CreateFolderChain(folder);
            if (!failure.empty())
                throw EFileError("Cannot create file \"" + entry.Path + "\": " + failure);
        }
        FileStep.KnownFolder = folder;
    }

    const std::unique_ptr<TFileStream> target = CreateTarget(entry.Path);
    // Every block of the entry, in table order, in every carrier: a file's data is all of them.
    for (const BlockRecord &block : BlocksOf(entry)) {
        if (FileStep.VolumeMode) {
            package.reset();
            const AnsiString volumePath = SetupDir + VolumeFileName(block.Volume);
            // Nobody is there to bring the volume in an unattended run.
            if (ProcessParms.Silent && !FileExists(volumePath))
                throw EFileError("The volume \"" + volumePath + "\" is missing");
            if (!WaitForVolume(volumePath)) {
                // The user gave up on the volume: the program ends, and this run with it, undone.
                ReportToLog(TLogEvent::leGivenUp, volumePath, "the volume is missing and the user cancelled");
                Application::Terminate();
                throw EAbort();
            }
            package = OpenPackageFile(volumePath);
        }
        DecodeBlock(block, *package, *target, dpInstallation);
    }
    if (!settle)
        return false;
    std::uint64_t time = 0; // a time the DOS form cannot hold leaves the file's own
    if (std::optional<TDosDateTime> dos = OleDateToDosDateTime(entry.Time))
        time = DosDateTimeToUtcFileTime(dos->Date, dos->Time).value_or(0);
    return target->SetAttributesAndLastWriteTime(InstalledAttributes(entry.Flags), time);
}
