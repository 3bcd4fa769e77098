#include "uninstaller/UninstallOutcome.h"

#include <string>

#include "uninstaller/UninstallTexts.h"

namespace {

// A message box taller than the screen hides its own buttons.
constexpr std::size_t ListedPaths = 8;

void AppendList(AnsiString &text, std::string_view heading, const TStringList &paths)
{
    if (paths.empty())
        return;
    text.append("\r\n\r\n").append(heading);
    for (std::size_t i = 0; i < paths.size() && i < ListedPaths; ++i)
        text.append("\r\n").append(paths[i]);
    if (paths.size() > ListedPaths)
        text.append("\r\n").append(FillIn(UninstallTexts::MoreItems, std::to_string(paths.size() - ListedPaths)));
}

} // namespace

int OutcomeExitCode(const TUninstallOutcome &outcome)
{
    // Whatever stayed, because it could not go or because it was not safe to take, is no
    // success: a script must learn that the machine is not clean.
    if (!outcome.Failed.empty() || !outcome.KeptFolders.empty() || !outcome.Skipped.empty())
        return ecIncomplete;
    return outcome.AtReboot.empty() ? ecSuccess : ecRestartNeeded;
}

AnsiString DescribeOutcome(std::string_view productName, const TUninstallOutcome &outcome)
{
    // The closing sentence says what the exit code says: success only when nothing stayed.
    const bool whole = OutcomeExitCode(outcome) != ecIncomplete;
    AnsiString text = FillIn(whole ? UninstallTexts::Done : UninstallTexts::PartlyDone, productName);
    AppendList(text, UninstallTexts::RebootFiles, outcome.AtReboot);
    AppendList(text, UninstallTexts::KeptFolders, outcome.KeptFolders);
    AppendList(text, UninstallTexts::Failed, outcome.Failed);
    AppendList(text, UninstallTexts::Skipped, outcome.Skipped);
    return text;
}

AnsiString FillIn(std::string_view text, std::string_view value) { return ReplacePlaceholder(text, "%s", value); }
