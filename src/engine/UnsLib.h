#pragma once
// The uninstall record: every folder the installation created, every file and shortcut file it
// wrote and every registry entry of the description, in the order they happened. At the end of
// a run with the uninstaller enabled it becomes the product's Uninstall key and the uninstall
// log; otherwise it goes with the engine.

#include <cstdint>
#include <vector>

#include "core/AnsiString.h"
#include "engine/UninstallLog.h"

class TInstallJournal;

class TCustomUnsLib {
public:
    TCustomUnsLib() = default;
    TCustomUnsLib(const TCustomUnsLib &) = delete;
    TCustomUnsLib &operator=(const TCustomUnsLib &) = delete;
    virtual ~TCustomUnsLib() = default;

    // Creates every missing folder of path below its root (a drive, or \\server\share), outermost
    // first, recording each one it tried to create, made or not. A failure stops nothing: what
    // needs the folder reports its own error. The result says why the first folder that could
    // not be made was not (naming it, with the system's reason), and is empty when all were.
    AnsiString CreateFolderChain(const AnsiString &path);

    // Append without testing or merging: what was recorded twice is listed twice.
    void AddFileEntry(const AnsiString &path, std::uint16_t flags, std::uint8_t kind);
    void AddRegistryEntry(const AnsiString &keyPath, const AnsiString &valueName);

    // Keeps the product name and code for the log's header, then writes the seven values of
    // HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\<productCode>.
    // The uninstall command is the quoted uninstaller path. A key that cannot be opened (no
    // administrator rights) is skipped, and so is an empty product code, which would name the
    // Uninstall key itself; a value that cannot be written raises ERegistryError.
    void WriteUninstallKey(const AnsiString &uninstallerPath, const AnsiString &productName,
                           const AnsiString &productVersion, const AnsiString &authorSite,
                           const AnsiString &authorName, const AnsiString &productCode,
                           const AnsiString &installDir);

    // Before the log is written over an earlier one of the same product (the product code of
    // WriteUninstallKey): what the earlier one lists joins the record. An earlier log that is
    // another product's or cannot be read is only reported.
    void KeepEarlierRecord(const AnsiString &logPath);

    // Writes the log file (replacing one of that name); a failure raises EFileError.
    void WriteUninstallLog(const AnsiString &logPath);

    // The run's journal, told of every folder, file and value this record's steps make, so that a
    // failed run can take them back; none outside a run.
    TInstallJournal *Journal = nullptr;

    TUninstallLogHeader UninstallLogHeader;
    std::vector<std::uint8_t> ExtraData; // the log's third section; nothing writes into it
    std::vector<TUNS_FILE_DATA> RecordedFiles;
    std::vector<TUNS_REG_DATA> RecordedRegistryEntries;
};

// The writer the engine owns.
class TUnsLib : public TCustomUnsLib {};
