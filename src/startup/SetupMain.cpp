#include "startup/SetupMain.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "core/Errors.h"
#include "core/RunLog.h"
#include "description/SetupArguments.h"
#include "description/SettingNames.h"
#include "engine/InstallWizard.h"
#include "engine/PathParts.h"
#include "package/PackageCarrier.h"
#include "package/Volumes.h"
#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/Dialogs.h"
#include "platform/DllSearch.h"
#include "platform/Files.h"
#include "platform/LogFile.h"
#include "platform/Process.h"
#include "platform/RunLock.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "startup/EndActions.h"
#include "startup/ExitCodes.h"
#include "startup/UsageText.h"
#include "wizard/BackgroundForm.h"
#include "wizard/LanguageForm.h"
#include "wizard/LoadingForm.h"
#include "wizard/PageRegistry.h"
#include "wizard/SetupForm.h"

namespace {

// Vista and later, started without any parameter: this copy only starts an elevated one.
bool ShouldRelaunchElevated(const TSetupArguments &arguments)
{
    TOSVersion version;
    return GetOSVersion(version) && version.MajorVersion >= 6 && arguments.Count == 0;
}

// The elevated copy's exit code is this process's: whoever started setup.exe learns how it went.
int RelaunchElevated(TShellExecute shellExecute)
{
    std::uint32_t exitCode = ecFailed; // stays when no elevated copy could be started
    try {
        RunElevated(SetupExePath, "-1", exitCode, shellExecute);
    } catch (const EAbort &) {
        return ecFailed; // the administrator prompt was declined: nothing was installed
    }
    return static_cast<int>(exitCode);
}

// The long-lived objects of one run. Members go in reverse order, which is the order a run
// releases them in: background, loading window, engine (stopping the music and unloading the
// helper libraries). A silent run makes no window.
struct TSetupWindows {
    std::unique_ptr<TInstallWizard> Engine = std::make_unique<TInstallWizard>();
    std::unique_ptr<TfrmLoading> Loading;
    std::unique_ptr<TfrmBackground> Background;
};

void LoadPackage(TSetupWindows &run)
{
    TInstallWizard &engine = *run.Engine;
    if (engine.ProcessParms.Silent) {
        // The language the dialog would have offered first.
        engine.LoadPackage([&engine] { engine.LoadLanguage(engine.CompileInfo.GetDefaultLanguage()); }, {}, {});
        return;
    }
    auto chooseLanguage = [&engine] {
        TfrmLanguage dialog(engine);
        dialog.ShowModal();
    };
    auto showLoading = [&run] { run.Loading->Show(); };
    auto closeLoading = [&run, &engine] {
        if (engine.HasLoadingProgressHandler())
            engine.SetLoadingProgressHandler(nullptr);
        run.Loading->Close();
    };
    engine.LoadPackage(chooseLanguage, showLoading, closeLoading);
}

AnsiString CarrierName(TPackageCarrier carrier)
{
    switch (carrier) {
    case pcSideFile: return "side file " + AnsiString(SideFileName);
    case pcResource: return "resource MEDIA";
    case pcAppended: break;
    }
    return "appended to the program";
}

// The folder /D= gives, checked before anything is loaded: a folder that cannot be installed to
// ends the run (a lone surrogate in its name too: the command line has '?' for it).
AnsiString GivenFolder(const TSetupArguments &arguments)
{
    const AnsiString &folder = arguments.InstallDir;
    AnsiString problem = InstallFolderProblem(folder);
    if (problem.empty() && folder[1] == ':' && !FolderExists(folder.substr(0, 3)))
        problem = "is on a drive that this computer does not have";
    if (!problem.empty())
        throw EFileError("The install folder \"" + arguments.InstallDir + "\" given by /D= " + problem);
    return NormalizeFolder(folder);
}

// The file /LOG= names; a relative path is taken from the folder the setup was started in.
AnsiString GivenLogPath(const TSetupArguments &arguments)
{
    return arguments.LogPath.empty() ? AnsiString() : ToAnsi(AbsolutePath(ToWide(arguments.LogPath)));
}

// What the install-folder page would have done for a user who only pressed Next: the registry
// search with its "quit when not found" rule, then the disk search, both without their messages.
void SearchAsTheFolderPageWould(TInstallWizard &engine)
{
    TStringList pages;
    engine.CompileInfo.GetPageList(pages);
    bool listed = false;
    for (const AnsiString &page : pages)
        listed = listed || SameText(page, SettingNames::PageInstallFolder);
    if (!listed)
        return;
    const TCOMPILE_INSSEARCH_PARMS search = engine.CompileInfo.GetSearchParameters();
    if (!search.RegistryLocation.empty() && search.QuitIfNotFound && engine.FindDefaultFolderInRegistry().empty()) {
        ReportToLog(TLogEvent::leNote, "No earlier installation found: the package ends the setup",
                    search.RegistryLocation);
        engine.QuitBySearch = true;
        return;
    }
    if (search.SearchDisks && !engine.ProcessParms.InstallDirGiven) {
        const AnsiString found = engine.SearchDisksForDefaultFolder();
        if (!found.empty())
            engine.ProcessParms.InstallDir = found;
    }
}

// After the wizard or the direct installation: the code the run ends with. A wizard that the
// user finished without a progress page installed nothing and was not cancelled either.
int InstallExitCode(const TInstallWizard &engine, bool wizardFinished = false)
{
    if (engine.QuitBySearch)
        return ecQuitByPackage;
    switch (engine.Outcome) {
    case TInstallOutcome::ioFailed: return ecFailed;
    case TInstallOutcome::ioCancelled: return ecCancelled;
    case TInstallOutcome::ioNotRun:
        if (!wizardFinished)
            return ecCancelled; // the wizard closed before it installed
        break;
    case TInstallOutcome::ioInstalled: break;
    }
    return engine.ProcessParms.RebootWhenDone ? ecRestartNeeded : ecSuccess;
}

// /NORESTART, and /S, leave the restart to whoever started the run: exit code 3010 tells them.
void LeaveRestartToCaller(TInstallWizard &engine, const char *why)
{
    if (!engine.ProcessParms.RebootWhenDone)
        return;
    ReportToLog(TLogEvent::leNote, AnsiString("The package asks for a restart: not done ") + why);
    engine.ProcessParms.RebootWhenDone = false;
}

// /S: no window, no question, no message; the finish options, the closing message and the web
// link are left out, and a restart the package asks for is only reported.
int InstallSilently(TInstallWizard &engine)
{
    if (engine.HasWizardPages())
        SearchAsTheFolderPageWould(engine);
    if (engine.QuitBySearch)
        return ecQuitByPackage;
    ReportToLog(TLogEvent::leInstallFolder, engine.ProcessParms.InstallDir);
    engine.RunInstallation();
    const int exitCode = InstallExitCode(engine);
    LeaveRestartToCaller(engine, "in a silent run");
    return exitCode;
}

int ShowWizardOrInstall(TSetupWindows &run, bool noRestart)
{
    TInstallWizard &engine = *run.Engine;
    if (!engine.ProcessParms.MessageBeforeInstall.empty())
        ShowInfo(engine.ProcessParms.MessageBeforeInstall);
    if (!engine.CompileInfo.GetBackgroundPicture().empty())
        run.Background->Show();
    bool finished = false;
    if (engine.HasWizardPages()) {
        TFrmSetup wizard(engine);
        wizard.ShowModal();
        finished = wizard.CurrentRow() == TFrmSetup::RowFinish;
    } else {
        ReportToLog(TLogEvent::leInstallFolder, engine.ProcessParms.InstallDir);
        try {
            engine.RunInstallation();
        } catch (const EAbort &) {
            if (engine.Outcome != TInstallOutcome::ioCancelled)
                throw;
            return ecCancelled; // nothing was written, nothing is to follow
        }
    }
    const int exitCode = InstallExitCode(engine, finished);
    RunEndActions(engine);
    if (noRestart)
        LeaveRestartToCaller(engine, "(/NORESTART)");
    RunClosingActions(engine);
    return exitCode;
}

// A setup.exe that carries no package (a bare program, or a download whose end is missing or
// zeros) can do nothing: a failure, never a silent success.
int EndWithoutPackage(const TInstallWizard &engine)
{
    ReportToLog(TLogEvent::leError, "This setup carries no package and may be damaged", engine.NoPackageReason);
    // 此安装程序不含安装数据，文件可能已损坏。请重新获取安装程序。
    ShowErrorBox(AnsiString("\xB4\xCB\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xB2\xBB\xBA\xAC\xB0\xB2\xD7\xB0\xCA\xFD"
                            "\xBE\xDD\xA3\xAC\xCE\xC4\xBC\xFE\xBF\xC9\xC4\xDC\xD2\xD1\xCB\xF0\xBB\xB5\xA1\xA3"
                            "\xC7\xEB\xD6\xD8\xD0\xC2\xBB\xF1\xC8\xA1\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xA1\xA3"));
    return ecFailed;
}

int RunNormalPath(const TSetupArguments &arguments)
{
    const AnsiString givenFolder = arguments.InstallDirGiven ? GivenFolder(arguments) : AnsiString();
    TSetupWindows run;
    TInstallWizard &engine = *run.Engine;
    engine.ProcessParms.Silent = arguments.Silent;
    if (!arguments.Silent)
        run.Loading = std::make_unique<TfrmLoading>(engine);
    LoadPackage(run);
    if (!engine.HasPackage())
        return EndWithoutPackage(engine);
    ReportToLog(TLogEvent::lePackage, SetupExePath, CarrierName(FindPackageCarrier()));
    ReportToLog(TLogEvent::leLanguage, engine.CurrentLanguage);
    if (arguments.InstallDirGiven) {
        engine.ProcessParms.InstallDir = givenFolder;
        engine.ProcessParms.InstallDirGiven = true;
    }
    MessageCaption = engine.CompileInfo.GetProductName();
    // Held to the end of the run: two setups of one product would write the same files.
    const TProductRunLock lock(engine.CompileInfo.DescriptionHeader.ProductCode());
    if (engine.HasPackage() && !lock.Held()) {
        ReportToLog(TLogEvent::leError, "Another setup of this product is running: this one ends");
        // 另一个“<product>”安装程序正在运行，请等它结束后再试。
        ShowErrorBox("\xC1\xED\xD2\xBB\xB8\xF6\xA1\xB0" + engine.CompileInfo.GetProductName() +
                     "\xA1\xB1\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xD5\xFD\xD4\xDA\xD4\xCB\xD0\xD0\xA3\xAC"
                     "\xC7\xEB\xB5\xC8\xCB\xFC\xBD\xE1\xCA\xF8\xBA\xF3\xD4\xD9\xCA\xD4\xA1\xA3");
        return ecFailed;
    }
    if (arguments.Silent)
        return InstallSilently(engine);
    run.Background = std::make_unique<TfrmBackground>(engine); // an unreadable picture ends the run here
    return ShowWizardOrInstall(run, arguments.NoRestart);
}

// /?: the parameters and the exit codes in a box; under /S, for whoever started the run: on the
// console it was started from (or its redirected output), and in the log.
int ShowUsage(bool silent)
{
    const AnsiString text(UsageText::Text);
    if (!silent) {
        MessageCaption = AnsiString(UsageText::Caption);
        ShowInfo(text);
        return ecSuccess;
    }
    WriteToParentConsole(text + "\r\n");
    TStringList lines;
    SplitText(text, "\r\n", lines);
    for (const AnsiString &line : lines)
        ReportToLog(TLogEvent::leNote, line);
    return ecSuccess;
}

int RunReportingErrors(const TSetupArguments &arguments, TShellExecute shellExecute)
{
    for (const AnsiString &unknown : arguments.Unknown)
        ReportToLog(TLogEvent::leNote, "Unknown parameter, ignored", unknown);
    if (arguments.ShowUsage)
        return ShowUsage(arguments.Silent);
    try {
        InitSetupPaths();
        if (ShouldRelaunchElevated(arguments))
            return RelaunchElevated(shellExecute);
        return RunNormalPath(arguments);
    } catch (const EAbort &) {
        ReportToLog(TLogEvent::leNote, "The setup was stopped");
        return ecFailed;
    } catch (const std::exception &e) {
        ReportToLog(TLogEvent::leError, e.what());
        if (!arguments.Silent)
            ShowErrorBox(e.what());
        return ecFailed;
    }
}

} // namespace

int RunSetup(TShellExecute shellExecute)
{
    // Before anything loads a library by name: a DLL planted beside a downloaded setup.exe
    // must never be picked up, least of all by the elevated copy.
    RestrictDllSearchToSystemFolder();
    Application::Initialize();
    RegisterPageClasses();
    const TSetupArguments arguments = ParseSetupArguments(CommandLine());
    SetUnattended(arguments.Silent);
    const int exitCode = RunWithLogFile(GivenLogPath(arguments), arguments.Silent, "Setup", CommandLine(), ecFailed,
                                        [&] { return RunReportingErrors(arguments, shellExecute); });
    DeleteTempFiles();
    return exitCode;
}
