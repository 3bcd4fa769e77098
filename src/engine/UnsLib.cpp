#include "engine/UnsLib.h"

#include "core/Errors.h"
#include "core/RunLog.h"
#include "core/TextUtils.h"
#include "engine/InstallJournal.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Registry.h"

namespace {
// Below HKEY_LOCAL_MACHINE; the product code names the product's own key.
const char *const UninstallKeyPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
} // namespace

AnsiString TCustomUnsLib::CreateFolderChain(const AnsiString &path)
{
    TStringList pieces;
    SplitText(path, "\\", pieces);
    std::size_t next = 1;
    AnsiString current = pieces.empty() ? AnsiString() : pieces[0];
    if (path.compare(0, 2, "\\\\") == 0) {
        // A network path's root is the share, which no installation creates.
        if (pieces.size() < 2)
            return {};
        current = "\\\\" + pieces[0] + "\\" + pieces[1];
        next = 2;
    }
    AnsiString failure;
    for (; next < pieces.size(); ++next) {
        current += "\\" + pieces[next];
        if (FolderExists(current))
            continue;
        try {
            ForceDirectories(current); // its parent exists by now: this makes exactly one folder
            if (!FolderExists(current))
                throw EFileError("Cannot create folder \"" + current + "\": a file of that name is in the way");
            if (Journal)
                Journal->FolderCreated(current);
        } catch (const EFileError &e) {
            // Not an error of the run: the file or shortcut that needs the folder fails instead.
            if (failure.empty())
                failure = e.what();
        }
        AddFileEntry(current, 0, ukFolder);
    }
    return failure;
}

void TCustomUnsLib::AddFileEntry(const AnsiString &path, std::uint16_t flags, std::uint8_t kind)
{
    RecordedFiles.push_back({path, kind, flags});
}

void TCustomUnsLib::AddRegistryEntry(const AnsiString &keyPath, const AnsiString &valueName)
{
    RecordedRegistryEntries.push_back({keyPath, valueName});
}

void TCustomUnsLib::WriteUninstallKey(const AnsiString &uninstallerPath, const AnsiString &productName,
                                      const AnsiString &productVersion, const AnsiString &authorSite,
                                      const AnsiString &authorName, const AnsiString &productCode,
                                      const AnsiString &installDir)
{
    UninstallLogHeader.ProductName = productName;
    UninstallLogHeader.ProductCode = productCode;
    // Without a product code the values would land in the Uninstall key itself, among every
    // other product's keys.
    if (productCode.empty())
        return;
    TRegistryKey key;
    const AnsiString keyPath = UninstallKeyPath + productCode;
    if (Journal)
        Journal->KeyOpening("HKEY_LOCAL_MACHINE", keyPath);
    if (!key.OpenForWriting("HKEY_LOCAL_MACHINE", keyPath)) {
        // Without administrator rights there is no entry in the list of programs.
        ReportToLog(TLogEvent::leGivenUp, "HKEY_LOCAL_MACHINE\\" + keyPath, "the key cannot be opened for writing");
        return;
    }
    auto write = [&](const char *name, const AnsiString &data) {
        if (Journal)
            Journal->ValueWriting("HKEY_LOCAL_MACHINE", keyPath, name);
        key.WriteString(name, data);
    };
    write("DisplayIcon", uninstallerPath);
    write("DisplayName", productName + productVersion);
    write("DisplayVersion", productVersion);
    write("URLInfoAbout", authorSite);
    write("Publisher", authorName);
    // The list of programs runs this as a command line: unquoted, a path with blanks would
    // start C:\Program.exe if one were planted there.
    write("UninstallString", "\"" + uninstallerPath + "\"");
    write("Install Dir", installDir);
    ReportToLog(TLogEvent::leUninstallRecord, "HKEY_LOCAL_MACHINE\\" + keyPath, "the entry in the list of programs");
}

void TCustomUnsLib::KeepEarlierRecord(const AnsiString &logPath)
{
    if (!FileExists(logPath))
        return;
    try {
        TFileStream file(logPath, TFileStream::fmOpenRead);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
        if (file.Read(bytes.data(), bytes.size()) != bytes.size())
            throw EFileError("the file ended early");
        const TUninstallLog earlier = DecodeUninstallLog(bytes.data(), bytes.size());
        if (!SameText(earlier.Header.ProductCode, UninstallLogHeader.ProductCode)) {
            ReportToLog(TLogEvent::leNote, logPath, "an earlier uninstall log of another product, replaced");
            return;
        }
        MergeEarlierRecord(earlier, RecordedFiles, RecordedRegistryEntries);
        ReportToLog(TLogEvent::leUninstallRecord, logPath, "the earlier installation's record kept in it");
    } catch (const EError &e) {
        ReportToLog(TLogEvent::leNote, logPath, std::string("an earlier uninstall log that cannot be read, replaced: ") + e.what());
    }
}

void TCustomUnsLib::WriteUninstallLog(const AnsiString &logPath)
{
    const std::vector<std::uint8_t> bytes =
        EncodeUninstallLog(UninstallLogHeader, RecordedFiles, RecordedRegistryEntries, ExtraData);
    if (Journal) {
        Journal->CreateFile(logPath)->Write(bytes.data(), bytes.size());
        return;
    }
    TFileStream log(logPath, TFileStream::fmCreate);
    log.Write(bytes.data(), bytes.size());
}
