#pragma once
// Carries out an uninstall plan on this machine, step by step in the plan's order, and notes
// what could not simply be removed. Nothing here stops at a failure: each item is tried, and
// what stays is reported.

#include <cstddef>
#include <functional>

#include "core/AnsiString.h"
#include "platform/FileRemoval.h"
#include "uninstaller/UninstallOutcome.h"
#include "uninstaller/UninstallPlan.h"

// Called before each step with the steps done, the steps in all and the item at hand.
using TUninstallProgress = std::function<void(std::size_t done, std::size_t total, const AnsiString &item)>;

class TUninstaller {
public:
    TUninstaller(const TUninstallPlan &plan, const AnsiString &programPath, const AnsiString &logPath);

    // Everything but the uninstaller itself. When something could not be removed at all, the
    // Uninstall key and the log stay, so that the uninstaller can be run again (with more
    // rights, or once the user has dealt with it); LogRemoved says whether the log went.
    TUninstallOutcome Run(const TUninstallProgress &progress);

    bool LogRemoved = false;
    // Recorded folders that now hold nothing but the uninstaller (and what goes at the restart):
    // they can go once it has gone. Innermost first.
    TStringList FoldersHoldingUninstaller;

private:
    void Step(const AnsiString &item);
    void RunUndoCommands();
    void RemoveRunValues();
    void RemoveFiles();
    void RemoveFolders();
    void ClassifyFullFolder(const AnsiString &folder);
    void RemoveRegistryValues();
    void RemoveRegistryKeys();
    void RemoveUninstallKey();
    void RemoveLog();
    void NoteFile(TRemoval result, const AnsiString &path);

    const TUninstallPlan &Plan;
    AnsiString ProgramPath;
    AnsiString LogPath;
    TUninstallOutcome Outcome;
    TStringList Pending; // what goes at the restart
    const TUninstallProgress *Progress = nullptr;
    std::size_t StepsDone = 0;
    std::size_t StepsTotal = 0;
};
