#include "engine/InstallWizard.h"

#include <exception>
#include <string>

#include "core/Errors.h"
#include "core/RunLog.h"
#include "engine/PathMacros.h"
#include "engine/PathParts.h"
#include "engine/TargetResolution.h"
#include "package/PackageCarrier.h"
#include "platform/Environment.h"
#include "platform/FileStream.h"
#include "platform/Files.h"

TInstallWizard::TInstallWizard()
{
    UnsLib.Journal = &Journal;
    // A system that does not answer reads as version 0.0, which no system filter names.
    GetOSVersion(OSVersion);
}

TInstallWizard::~TInstallWizard() = default;

bool TInstallWizard::HasWizardPages() const
{
    for (const TCOMPILE_INFO_DATA &setting : CompileInfo.Settings)
        if (setting.Kind == ikPageListEntry)
            return true;
    return false;
}

AnsiString TInstallWizard::ExpandFolder(const AnsiString &folder) const
{
    return ExpandFolderMacro(folder, ProcessParms.InstallDir, ReadEnvironmentVariable);
}

void TInstallWizard::ResolveTargets()
{
    ::ResolveTargets(CompileInfo, [this](const AnsiString &folder) { return ExpandFolder(folder); });
    // Checked with the other targets: found out only at the end, it would leave an installation
    // with no uninstall log and no Uninstall key.
    if (CompileInfo.IsUninstallerEnabled())
        UninstallerFolder();
}

AnsiString TInstallWizard::UninstallerFolder() const
{
    AnsiString folder = ExpandFolder(CompileInfo.GetUninstallerLocation());
    if (!EndsWithBackslash(folder))
        folder += '\\';
    if (!IsAbsolutePath(folder))
        throw EFileError("Cannot write the uninstaller: its folder \"" + CompileInfo.GetUninstallerLocation() +
                         "\" names no folder on this machine (it gives \"" + folder + "\")");
    return folder;
}

void TInstallWizard::RunInstallation()
{
    Outcome = TInstallOutcome::ioFailed; // until the last step is done
    try {
        InstallSteps();
    } catch (const EAbort &) {
        ReportToLog(TLogEvent::leNote, "The installation was stopped");
        Undo();
        throw;
    } catch (const std::exception &e) {
        ReportToLog(TLogEvent::leError, e.what());
        throw EInstallUndone(e.what() + Undo());
    }
    Journal.Commit();
    Outcome = TInstallOutcome::ioInstalled;
}

// Takes the run back; the result is what the error box adds to the error.
AnsiString TInstallWizard::Undo()
{
    ReportToLog(TLogEvent::leNote, "Undoing the installation");
    const TStringList stayed = Journal.Undo();
    // 安装没有完成，本次安装所做的更改已经撤销。
    AnsiString text = "\r\n\r\n\xB0\xB2\xD7\xB0\xC3\xBB\xD3\xD0\xCD\xEA\xB3\xC9\xA3\xAC\xB1\xBE\xB4\xCE\xB0\xB2\xD7\xB0"
                      "\xCB\xF9\xD7\xF6\xB5\xC4\xB8\xFC\xB8\xC4\xD2\xD1\xBE\xAD\xB3\xB7\xCF\xFA\xA1\xA3";
    if (!stayed.empty()) {
        text += "\r\n\xCF\xC2\xC1\xD0\xB8\xFC\xB8\xC4\xCE\xDE\xB7\xA8\xB3\xB7\xCF\xFA\xA3\xBA"; // 下列更改无法撤销：
        // A box taller than the screen would hide its own button: the log has them all.
        constexpr std::size_t listed = 8;
        for (std::size_t i = 0; i < stayed.size() && i < listed; ++i)
            text += "\r\n" + stayed[i];
        if (stayed.size() > listed)
            text += "\r\n... (" + std::to_string(stayed.size() - listed) + ")";
    }
    ReportToLog(TLogEvent::leNote, stayed.empty() ? "The installation was undone"
                                                  : "The installation was undone, but for what the lines above name");
    return text;
}

void TInstallWizard::InstallSteps()
{
    // However it was found, the folder has one form from here on: the targets, the registry
    // values that name it and the Uninstall key all take it.
    ProcessParms.InstallDir = NormalizeFolder(ProcessParms.InstallDir);
    if (Trailer.CompressionMode() == cmQuZip)
        ZipDLL.LoadCodec(QuZipLibraryPath);
    ResolveTargets();
    CheckFreeSpace();
    RunComponents(cpBeforeFiles);
    DealWithFilesInUse(PrepareExistingFiles());
    {
        // Volume 1 of a split package, the MEDIA resource, or this executable. In a split package
        // the file step swaps the stream for each volume it needs; whatever it holds at the end
        // is closed here, also when a step fails.
        std::unique_ptr<TStream> package = OpenVolume(1);
        InstallFiles(package);
        ApplyRegistryEntries();
        CreateShortcuts();
        RunPostInstallActions();
        RunComponents(cpAfterFiles);
    }
    if (CompileInfo.IsUninstallerEnabled())
        WriteUninstaller();
}

void TInstallWizard::WriteUninstaller()
{
    const AnsiString name = CompileInfo.GetUninstallerName();
    const AnsiString folder = UninstallerFolder();
    const AnsiString programPath = folder + name + ".exe";
    const AnsiString logPath = folder + name + ".log";

    AnsiString programFolder = ExtractFolderPart(programPath);
    if (EndsWithBackslash(programFolder))
        programFolder.pop_back();
    if (!FolderExists(programFolder)) {
        const AnsiString failure = UnsLib.CreateFolderChain(programFolder);
        if (!failure.empty())
            throw EFileError("Cannot create file \"" + programPath + "\": " + failure);
    }
    Journal.CreateFile(programPath)->Write(UninstallerImage.data(), UninstallerImage.size());
    ReportToLog(TLogEvent::leUninstallRecord, programPath, "the uninstaller");

    TCOMPILE_SHOTCUT_DATA shortcut;
    shortcut.Location = CompileInfo.GetUninstallerShortcutLocation();
    shortcut.Name = name;
    shortcut.Target = programPath;
    shortcut.Kind = skShellLink;
    CreateShortcut(shortcut);

    UnsLib.WriteUninstallKey(programPath, CompileInfo.GetProductName(), CompileInfo.GetProductVersion(),
                             CompileInfo.GetAuthorSite(), CompileInfo.GetAuthorName(),
                             CompileInfo.DescriptionHeader.ProductCode(), ProcessParms.InstallDir);
    UnsLib.KeepEarlierRecord(logPath);
    UnsLib.WriteUninstallLog(logPath);
    ReportToLog(TLogEvent::leUninstallRecord, logPath, "the uninstall log");
}
