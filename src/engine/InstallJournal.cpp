#include "engine/InstallJournal.h"

#include "core/RunLog.h"
#include "engine/PathParts.h"
#include "platform/FileRemoval.h"
#include "platform/FileTimes.h"
#include "platform/Files.h"
#include "platform/RegistryCleanup.h"
#include "platform/SystemError.h"

namespace {

constexpr std::uint32_t AttributeHidden = 0x02;
constexpr std::uint32_t AttributeNormal = 0x80;
constexpr std::uint32_t AttributeDirectory = 0x10;

AnsiString KeyName(const AnsiString &root, const AnsiString &subKey) { return root + "\\" + subKey; }

AnsiString ValueName(const AnsiString &root, const AnsiString &subKey, const AnsiString &valueName)
{
    return KeyName(root, subKey) + "\\" + (valueName.empty() ? AnsiString("@") : valueName);
}

bool Gone(TRemoval result) { return result == TRemoval::Removed || result == TRemoval::Missing; }
bool Gone(TRegistryRemoval result) { return result == TRegistryRemoval::Removed || result == TRegistryRemoval::Missing; }

} // namespace

bool TInstallJournal::Written(const AnsiString &path) const { return WrittenPaths.count(AsciiUpperCase(path)) != 0; }

std::unique_ptr<TFileStream> TInstallJournal::CreateFile(const AnsiString &path)
{
    // The common case costs nothing more than the create: only a file in the way is looked at.
    try {
        auto file = std::make_unique<TFileStream>(path, TFileStream::fmCreateNew);
        Entries.push_back({TKind::FileCreated, path});
        WrittenPaths.insert(AsciiUpperCase(path));
        return file;
    } catch (const EFileExists &) {
    }
    const bool keeping = !Written(path);
    if (keeping) {
        TEntry entry{TKind::FileReplaced, path};
        entry.Aside = MoveAside(path, entry.Attributes);
        Entries.push_back(entry); // before the create: a failing create still gets the old file back
        WrittenPaths.insert(AsciiUpperCase(path));
    }
    try {
        return std::make_unique<TFileStream>(path, TFileStream::fmCreate);
    } catch (const EFileInUse &) {
        // Only a copy can have been kept of a file in use: the file itself is untouched.
        if (keeping) {
            RemoveInstalledFile(Entries.back().Aside, 1, 0);
            Entries.pop_back();
            WrittenPaths.erase(AsciiUpperCase(path));
        }
        throw;
    }
}

std::unique_ptr<TFileStream> TInstallJournal::CreateBeside(const AnsiString &path, AnsiString &besidePath)
{
    besidePath = FreeNameBeside(path, ".new");
    auto file = std::make_unique<TFileStream>(besidePath, TFileStream::fmCreateNew);
    Entries.push_back({TKind::FileCreated, besidePath});
    return file;
}

AnsiString TInstallJournal::FreeNameBeside(const AnsiString &path, const char *extension)
{
    const AnsiString folder = ExtractFolderPart(path);
    AnsiString name;
    do
        name = folder + "~sk" + std::to_string(++AsideCount) + extension;
    while (FileAttributesOf(name));
    return name;
}

// Renamed into a hidden name of its own folder, so on its own volume and at no cost; where the
// system refuses the rename (a file some program holds open without sharing its deletion), a
// copy keeps it instead, attributes and times included.
AnsiString TInstallJournal::MoveAside(const AnsiString &path, std::uint32_t &attributes)
{
    attributes = FileAttributesOf(path).value_or(AttributeNormal);
    if (attributes & AttributeDirectory)
        throw EFileError("Cannot create file \"" + path + "\": a folder of that name is in the way");
    const AnsiString aside = FreeNameBeside(path, ".tmp");
    if (RenameFile(path, aside, false)) {
        SetFileAttributesOf(aside, (attributes & ~AttributeNormal) | AttributeHidden);
    } else if (CopyFileTo(path, aside)) {
        SetFileAttributesOf(aside, (attributes & ~AttributeNormal) | AttributeHidden);
        SetFileAttributesOf(path, AttributeNormal); // to be overwritten in place
    } else if (IsInUseError(LastErrorCode())) {
        RaiseLastError<EFileInUse>("Cannot replace the file \"" + path + "\"");
    } else {
        RaiseLastError<EFileError>("Cannot keep the earlier file \"" + path + "\" for the case that the installation fails");
    }
    return aside;
}

void TInstallJournal::FileWriting(const AnsiString &path)
{
    const std::optional<std::uint32_t> attributes = FileAttributesOf(path);
    if (Written(path) || (attributes && (*attributes & AttributeDirectory)))
        return; // a folder in the way makes the write fail, as it would have
    if (attributes) {
        TEntry entry{TKind::FileReplaced, path};
        entry.Aside = MoveAside(path, entry.Attributes);
        Entries.push_back(entry);
    } else {
        Entries.push_back({TKind::FileCreated, path});
    }
    WrittenPaths.insert(AsciiUpperCase(path));
}

void TInstallJournal::FolderCreated(const AnsiString &path) { Entries.push_back({TKind::FolderCreated, path}); }

void TInstallJournal::AttributesChanging(const AnsiString &path)
{
    if (std::optional<std::uint32_t> attributes = FileAttributesOf(path)) {
        TEntry entry{TKind::Attributes, path};
        entry.Attributes = *attributes;
        Entries.push_back(entry);
    }
}

void TInstallJournal::KeyOpening(const AnsiString &rootName, const AnsiString &subKey)
{
    TStringList pieces;
    SplitText(subKey, "\\", pieces);
    AnsiString key;
    bool missing = false;
    for (const AnsiString &piece : pieces) {
        key += (key.empty() ? "" : "\\") + piece;
        if (!missing) {
            TRegistryKey existing;
            missing = !existing.OpenForReading(rootName, key);
        }
        if (missing) // outermost first, so that the undo deletes the innermost first
            Entries.push_back({TKind::KeyCreated, rootName, key});
    }
}

void TInstallJournal::ValueWriting(const AnsiString &rootName, const AnsiString &subKey, const AnsiString &valueName)
{
    TEntry entry{TKind::ValueAdded, rootName, subKey, valueName};
    TRegistryKey key;
    if (key.OpenForReading(rootName, subKey) && key.ReadRawValue(valueName, entry.OldValue))
        entry.Kind = TKind::ValueChanged;
    Entries.push_back(entry);
}

void TInstallJournal::NotUndoable(const AnsiString &what) { Entries.push_back({TKind::NotUndoable, what}); }

std::size_t TInstallJournal::KeptCopies() const
{
    std::size_t count = 0;
    for (const TEntry &entry : Entries)
        count += entry.Kind == TKind::FileReplaced;
    return count;
}

void TInstallJournal::Commit()
{
    for (const TEntry &entry : Entries)
        if (entry.Kind == TKind::FileReplaced && RemoveInstalledFile(entry.Aside, 1, 0) == TRemoval::AtReboot)
            ReportToLog(TLogEvent::leKept, entry.Aside, "the earlier copy of " + entry.Path + ", in use: removed when the computer restarts");
    Entries.clear();
    WrittenPaths.clear();
}

TStringList TInstallJournal::Undo()
{
    TStringList stayed;
    for (auto entry = Entries.rbegin(); entry != Entries.rend(); ++entry) {
        if (entry->Kind == TKind::NotUndoable) {
            ReportToLog(TLogEvent::leNotUndone, entry->Path);
            stayed.push_back(entry->Path);
        } else if (!UndoEntry(*entry)) {
            const AnsiString name = entry->Kind == TKind::KeyCreated ? KeyName(entry->Path, entry->Aside)
                                    : entry->Kind >= TKind::ValueAdded ? ValueName(entry->Path, entry->Aside, entry->ValueName)
                                                                       : entry->Path;
            ReportToLog(TLogEvent::leNotUndone, name, "the undo failed");
            stayed.push_back(name);
        }
    }
    Entries.clear();
    WrittenPaths.clear();
    return stayed;
}

bool TInstallJournal::UndoEntry(const TEntry &entry)
{
    switch (entry.Kind) {
    case TKind::FileCreated:
        if (!Gone(RemoveInstalledFile(entry.Path, 1, 0)))
            return false;
        ReportToLog(TLogEvent::leUndone, entry.Path, "removed");
        return true;
    case TKind::FileReplaced:
        SetFileAttributesOf(entry.Path, AttributeNormal); // a read-only file would refuse to give way
        if (!RenameFile(entry.Aside, entry.Path, true))
            return false;
        SetFileAttributesOf(entry.Path, entry.Attributes);
        ReportToLog(TLogEvent::leUndone, entry.Path, "the earlier file restored");
        return true;
    case TKind::FolderCreated:
        if (!Gone(RemoveEmptyFolder(entry.Path)))
            return false;
        ReportToLog(TLogEvent::leUndone, entry.Path, "folder removed");
        return true;
    case TKind::Attributes:
        return SetFileAttributesOf(entry.Path, entry.Attributes);
    case TKind::KeyCreated:
        if (!Gone(DeleteEmptyRegistryKey(entry.Path, entry.Aside)))
            return false;
        ReportToLog(TLogEvent::leUndone, KeyName(entry.Path, entry.Aside), "key removed");
        return true;
    case TKind::ValueAdded:
        if (!Gone(DeleteRegistryValue(entry.Path, entry.Aside, entry.ValueName)))
            return false;
        ReportToLog(TLogEvent::leUndone, ValueName(entry.Path, entry.Aside, entry.ValueName), "value removed");
        return true;
    case TKind::ValueChanged: {
        TRegistryKey key;
        if (!key.OpenForWriting(entry.Path, entry.Aside))
            return false;
        try {
            key.WriteRawValue(entry.ValueName, entry.OldValue);
        } catch (const ERegistryError &) {
            return false; // the caller reports it
        }
        ReportToLog(TLogEvent::leUndone, ValueName(entry.Path, entry.Aside, entry.ValueName), "earlier data restored");
        return true;
    }
    case TKind::NotUndoable:
        break;
    }
    return false;
}
