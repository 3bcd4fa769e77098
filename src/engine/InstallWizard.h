#pragma once
// TInstallWizard: the installation engine. On top of the package state it owns the uninstall
// record and the system's version, and it performs one whole installation: targets, component
// programs, files, registry values, shortcuts, per-file actions, the uninstaller.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/AnsiString.h"
#include "core/Stream.h"
#include "core/TextUtils.h"
#include "description/CompileRecords.h"
#include "engine/InstallJournal.h"
#include "engine/UnsLib.h"
#include "package/CustomInstallWizard.h"
#include "platform/System.h"

// A run that failed and was undone: the error's message, then what the undo says.
class EInstallUndone : public EError {
    using EError::EError;
};

// How far the run's installation got.
// ioCancelled: the user stopped the installation (files in use), which was then undone.
enum class TInstallOutcome { ioNotRun, ioInstalled, ioFailed, ioCancelled };

class TInstallWizard : public TCustomInstallWizard {
public:
    TInstallWizard();
    ~TInstallWizard() override;

    // True when the description lists at least one page, known to the wizard or not: the entry
    // then shows the wizard, otherwise it installs at once.
    bool HasWizardPages() const;

    // One whole installation. An error ends the run where it happens and the run is undone from
    // its journal; the error is passed on as EInstallUndone, whose message adds that the
    // installation was undone and names what could not be (EAbort stays EAbort), to whoever
    // reports it (to the log and, with a user there, in a box), once.
    void RunInstallation();
    // Every file and folder entry gets its installed path, and what named its source follows.
    void ResolveTargets();
    // The uninstaller program, its shortcut, the Uninstall key and the uninstall log.
    void WriteUninstaller();
    // Where the uninstaller goes, with a final backslash; EFileError when that is no absolute
    // folder (an unset variable, a word that is no location).
    AnsiString UninstallerFolder() const;
    // A description's folder (with its location words) as a folder of this machine.
    AnsiString ExpandFolder(const AnsiString &folder) const;

    // --- The file step (FileInstaller.cpp) ---

    // Creates the folder entries, then extracts every installed file entry that the system's
    // version passes. In a split package `package` ends holding the last volume opened.
    void InstallFiles(std::unique_ptr<TStream> &package);
    // Writes one file, block by block. With `settle`, the file's attributes and time are set on
    // it before it is closed; the result says whether they were.
    bool ExtractFileEntry(const TCOMPILE_FILE_DATA &entry, std::unique_ptr<TStream> &package, bool settle = false);
    // Before anything is written: EFileError when a drive has less room than the run's files
    // take there.
    void CheckFreeSpace() const;
    // "6.1": the version the system reports to this program, as system filters name it.
    AnsiString VersionText() const;

    // --- The registry, shortcut and per-file steps (their own files) ---

    void RunComponents(std::uint8_t phase);
    // The installed files that were there, prepared to be replaced.
    TStringList PrepareExistingFiles();
    // Before the first file is written: files that some program holds open are named (in the
    // wizard, with Retry, Ignore and Cancel, which raises EAbort), and those left in use are
    // written beside themselves and replaced when the computer restarts.
    void DealWithFilesInUse(const TStringList &existing);
    void ApplyRegistryEntries();
    void CreateShortcuts();
    void CreateShortcut(const TCOMPILE_SHOTCUT_DATA &entry);
    void RunPostInstallActions();
    // A helper program the run stopped waiting for, named by its command line.
    void ReportWaitGivenUp(const AnsiString &commandLine);

    TInstallJournal Journal; // declared before the record, which refers to it
    TUnsLib UnsLib;
    TOSVersion OSVersion; // read once, when the engine is made
    TInstallOutcome Outcome = TInstallOutcome::ioNotRun;
    bool QuitBySearch = false; // the package's "quit when not found" rule ended the run

private:
    void InstallSteps();
    AnsiString Undo();
    const std::vector<BlockRecord> &BlocksOf(const TCOMPILE_FILE_DATA &entry) const;
    std::unique_ptr<TFileStream> CreateTarget(const AnsiString &path);

    // What the file step of a run keeps from one file to the next.
    struct TFileStep {
        bool VolumeMode = false; // the side file was there when the step began
        AnsiString KnownFolder;  // the folder of the last file written: it exists
        // By file entry: the step has set its attributes and time already, so the per-file
        // actions leave them.
        std::vector<bool> Settled;
        std::unordered_map<std::uint32_t, std::vector<BlockRecord>> BlocksOfFile; // in table order
    } FileStep;
    std::unordered_set<AnsiString> InUse; // upper case: targets replaced when the computer restarts
};
