#include "engine/InstallWizard.h"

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
    InstallSteps();
    Outcome = TInstallOutcome::ioInstalled;
}

void TInstallWizard::InstallSteps()
{
    if (Trailer.CompressionMode() == cmQuZip)
        ZipDLL.LoadCodec(QuZipLibraryPath);
    ResolveTargets();
    RunComponents(cpBeforeFiles);
    PrepareExistingFiles();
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
    {
        TFileStream program(programPath, TFileStream::fmCreate);
        program.Write(UninstallerImage.data(), UninstallerImage.size());
    }
    UnsLib.InstalledBytes += UninstallerImage.size();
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
    UnsLib.WriteUninstallLog(logPath);
    ReportToLog(TLogEvent::leUninstallRecord, logPath, "the uninstall log");
}
