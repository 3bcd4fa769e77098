#include "uninstaller/UninstallMain.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Errors.h"
#include "core/RunLog.h"
#include "engine/UninstallLog.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/DllSearch.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/LogFile.h"
#include "platform/Process.h"
#include "platform/ProcessLaunch.h"
#include "platform/ProgressWindow.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "uninstaller/SelfRemoval.h"
#include "uninstaller/UninstallArguments.h"
#include "uninstaller/UninstallOutcome.h"
#include "uninstaller/UninstallPlan.h"
#include "uninstaller/UninstallTexts.h"
#include "uninstaller/Uninstaller.h"

namespace {

// Quick removals show no window at all.
constexpr unsigned ProgressDelayMs = 400;

struct TLoadedLog {
    TUninstallLog Log;
    TUninstallPlan Plan;
};

AnsiString LogPathOf(const AnsiString &programPath)
{
    const AnsiString name = ExtractFileName(programPath);
    const std::size_t dot = name.rfind('.');
    return programPath.substr(0, programPath.size() - name.size()) +
           (dot == AnsiString::npos ? name : name.substr(0, dot)) + ".log";
}

std::vector<std::uint8_t> ReadWholeFile(const AnsiString &path)
{
    TFileStream file(path, TFileStream::fmOpenRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    file.ReadExact(bytes.data(), bytes.size(), "uninstall log");
    return bytes;
}

// The log and the plan made from it, or the message that says why nothing will be removed.
std::optional<TLoadedLog> LoadLog(const AnsiString &programPath, const AnsiString &logPath, AnsiString &problem)
{
    if (!FileExists(logPath)) {
        problem = FillIn(UninstallTexts::LogMissing, logPath);
        return std::nullopt;
    }
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(logPath);
        TLoadedLog loaded;
        loaded.Log = DecodeUninstallLog(bytes.data(), bytes.size());
        loaded.Plan = MakeUninstallPlan(loaded.Log, SystemFolderPath(), programPath, logPath);
        return loaded;
    } catch (const EError &e) {
        problem = FillIn(UninstallTexts::LogDamaged, logPath) + "\r\n\r\n" + e.what();
        return std::nullopt;
    }
}

// Vista and later keep a user's administrator rights apart until asked for; what an
// installation wrote for the whole machine needs them. A copy asked for with them carries the
// user's yes along; the answer to the prompt ends this copy either way.
bool RelaunchedElevated(const TUninstallArguments &arguments, int &exitCode)
{
    constexpr std::uint32_t NotStarted = 0xFFFFFFFF;
    std::uint32_t code = NotStarted;
    try {
        RunElevated(RunningProgramPath(), ConfirmedArguments(arguments.Silent, arguments.LogPath), code);
    } catch (const EAbort &) {
        ReportToLog(TLogEvent::leNote, "The administrator prompt was declined: nothing was removed");
        exitCode = ecCancelled;
        return true;
    }
    if (code == NotStarted)
        return false; // no elevated copy: do what these rights allow
    exitCode = static_cast<int>(code);
    return true;
}

int Uninstall(const TUninstallArguments &arguments)
{
    const AnsiString programPath = RunningProgramPath();
    const AnsiString logPath = LogPathOf(programPath);
    MessageCaption = AnsiString(UninstallTexts::DefaultCaption);
    AnsiString problem;
    const std::optional<TLoadedLog> loaded = LoadLog(programPath, logPath, problem);
    if (!loaded) {
        ReportToLog(TLogEvent::leError, problem);
        if (!arguments.Silent)
            ShowErrorBox(problem);
        return ecFailed;
    }
    ReportToLog(TLogEvent::leNote, "Uninstalling " + loaded->Log.Header.ProductName, logPath);
    const AnsiString product = loaded->Log.Header.ProductName;
    if (!product.empty())
        MessageCaption = product;
    if (!arguments.Silent && !arguments.Confirmed && !AskYesNo(FillIn(UninstallTexts::ConfirmQuestion, product))) {
        ReportToLog(TLogEvent::leNote, "Cancelled by the user: nothing was removed");
        return ecCancelled;
    }
    int exitCode = 0;
    if (!arguments.Confirmed && !IsRunningElevated() && RelaunchedElevated(arguments, exitCode))
        return exitCode;

    TUninstaller uninstaller(loaded->Plan, programPath, logPath);
    TUninstallOutcome outcome;
    {
        std::unique_ptr<TProgressWindow> window;
        if (!arguments.Silent)
            window = std::make_unique<TProgressWindow>(FillIn(UninstallTexts::ProgressCaption, product),
                                                       FillIn(UninstallTexts::ProgressText, product),
                                                       ProgressDelayMs);
        outcome = uninstaller.Run([&](std::size_t done, std::size_t total, const AnsiString &item) {
            if (window)
                window->Update(done, total, item);
        });
    }
    if (!arguments.Silent)
        ShowInfo(DescribeOutcome(product, outcome));
    if (uninstaller.LogRemoved)
        RemoveOwnProgram(programPath, uninstaller.FoldersHoldingUninstaller);
    return OutcomeExitCode(outcome);
}

int UninstallReporting(const TUninstallArguments &arguments)
{
    try {
        return Uninstall(arguments);
    } catch (const std::exception &e) {
        const AnsiString message = AnsiString(UninstallTexts::Unfinished) + "\r\n" + e.what();
        ReportToLog(TLogEvent::leError, e.what());
        if (!arguments.Silent)
            ShowErrorBox(message);
        return ecIncomplete;
    }
}

// The parameters. A relative /LOG= file is taken from the folder the uninstaller was started in,
// before it leaves that folder.
TUninstallArguments GivenArguments()
{
    TUninstallArguments arguments = ParseUninstallArguments(ProgramArguments());
    if (!arguments.LogPath.empty())
        arguments.LogPath = ToAnsi(AbsolutePath(ToWide(arguments.LogPath)));
    return arguments;
}

// Everything but the clean-up copy's run, inside the log when one was asked for.
int UninstallLogged(const TUninstallArguments &arguments)
{
    try {
        InitSetupPaths();
    } catch (const EFormatError &error) { // a lone surrogate in its path: nothing was removed
        ReportToLog(TLogEvent::leError, error.what());
        if (!arguments.Silent)
            ShowErrorBox(error.what());
        return ecFailed;
    }
    // Started from the install folder, this process would hold it open as its current folder.
    SetCurrentFolder(SystemFolderPath());
    return UninstallReporting(arguments);
}

} // namespace

int RunUninstaller()
{
    // Before anything loads a library by name, in every copy: the clean-up copy runs from a
    // temporary folder, elevated when the uninstaller was, and a DLL planted beside it must
    // never be picked up.
    RestrictDllSearchToSystemFolder();
    Application::Initialize();
    const TUninstallArguments arguments = GivenArguments();
    SetUnattended(arguments.Silent);
    if (arguments.Cleanup) {
        try {
            InitSetupPaths();
        } catch (const EFormatError &) {
            return 0; // the copy's documented end, whatever happens
        }
        SetCurrentFolder(SystemFolderPath());
        return RunCleanup(arguments);
    }
    return RunWithLogFile(arguments.LogPath, arguments.Silent, "Uninstall", CommandLine(), ecFailed,
                          [&] { return UninstallLogged(arguments); });
}
