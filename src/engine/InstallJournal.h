#pragma once
// What one installation run has done to the machine, in the order it happened, so that a run
// that fails can take it all back, newest first: files it created go, files it replaced come
// back byte for byte (the old copy waits beside them under a hidden name, renamed, never
// copied, where the system allows a rename), folders and registry keys it created go when empty,
// registry values get their old data back. What no journal can take back (a program that ran, a
// server or service registered, a registry script imported) is noted by name.
//
// A run that succeeds commits the journal, which deletes the kept copies.

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/AnsiString.h"
#include "core/TextUtils.h"
#include "platform/FileStream.h"
#include "platform/Registry.h"

class TInstallJournal {
public:
    TInstallJournal() = default;
    TInstallJournal(const TInstallJournal &) = delete;
    TInstallJournal &operator=(const TInstallJournal &) = delete;

    // Opens path for writing, as an empty file. A file that was there before this run is moved
    // aside first; one this run has written already is simply replaced. EFileError when the
    // file cannot be created or the old one cannot be kept.
    std::unique_ptr<TFileStream> CreateFile(const AnsiString &path);
    // A new file beside path, under a hidden name, for what replaces path at the restart.
    std::unique_ptr<TFileStream> CreateBeside(const AnsiString &path, AnsiString &besidePath);
    // A file that the run itself made by other means (a shell link), noted before it is written.
    void FileWriting(const AnsiString &path);
    void FolderCreated(const AnsiString &path);
    // Before the attributes of an existing file or folder are changed.
    void AttributesChanging(const AnsiString &path);
    // Before a registry key is opened for writing (which creates the missing keys of its path),
    // and before one of its values is written. Keys are named as TRegistryKey names them.
    void KeyOpening(const AnsiString &rootName, const AnsiString &subKey);
    void ValueWriting(const AnsiString &rootName, const AnsiString &subKey, const AnsiString &valueName);
    // Something the run did that cannot be undone, as the log and the error box name it.
    void NotUndoable(const AnsiString &what);

    // The run succeeded: the kept copies are deleted (at the restart, those still in use).
    void Commit();
    // The run failed: everything is taken back, newest first, each step reported to the log.
    // The result lists what stayed: what cannot be undone, and what the undo failed at.
    TStringList Undo();

    // Where the copies of replaced files wait; empty when nothing was replaced.
    std::size_t KeptCopies() const;

private:
    enum class TKind { FileCreated, FileReplaced, FolderCreated, Attributes, KeyCreated, ValueAdded, ValueChanged, NotUndoable };
    struct TEntry {
        TEntry(TKind kind, const AnsiString &path, const AnsiString &aside = {}, const AnsiString &valueName = {})
            : Kind(kind), Path(path), Aside(aside), ValueName(valueName)
        {
        }
        TKind Kind;
        AnsiString Path;           // file or folder; for the registry, the root name
        AnsiString Aside;          // FileReplaced: where the old file waits; registry: the sub-key
        AnsiString ValueName;      // registry values
        std::uint32_t Attributes = 0;
        TRegistryKey::TRawValue OldValue;
    };

    bool Written(const AnsiString &path) const;
    AnsiString MoveAside(const AnsiString &path, std::uint32_t &attributes);
    AnsiString FreeNameBeside(const AnsiString &path, const char *extension);
    bool UndoEntry(const TEntry &entry);

    std::vector<TEntry> Entries;
    std::unordered_set<AnsiString> WrittenPaths; // upper case: files this run has written
    unsigned AsideCount = 0;
};
