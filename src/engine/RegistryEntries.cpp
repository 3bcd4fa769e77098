#include "engine/RegistryEntries.h"

#include "engine/HexData.h"
#include "engine/InstallJournal.h"
#include "engine/InstallWizard.h"
#include "engine/RegistryKeyPath.h"
#include "core/RunLog.h"
#include "platform/Environment.h"
#include "platform/Registry.h"

namespace {
// Only a string value's "@" stands for the key's default value; numbers and binary data
// named "@" get a value of that name.
constexpr std::string_view DefaultValueName = "@";
} // namespace

void WriteRegistryEntry(TCOMPILE_REG_DATA &entry, std::string_view installDir, const TEnvironmentReader &environment,
                        TInstallJournal *journal)
{
    TRegistryKeyLocation location;
    if (!RegistryEntryKeyLocation(entry.KeyPath, location))
        return;
    if (journal)
        journal->KeyOpening(location.RootName, location.SubKey);
    TRegistryKey key;
    if (!key.OpenForWriting(location.RootName, location.SubKey)) {
        // A key this user may not open (HKEY_LOCAL_MACHINE without rights) is skipped quietly.
        ReportToLog(TLogEvent::leGivenUp, entry.KeyPath, "the key cannot be opened for writing");
        return;
    }
    if (entry.ValueName.empty()) {
        ReportToLog(TLogEvent::leRegistryValue, entry.KeyPath, "(key)");
        return;
    }
    const bool isDefault = entry.ValueType == rvText && entry.ValueName == DefaultValueName;
    const AnsiString valueName = isDefault ? AnsiString() : entry.ValueName;
    if (journal && entry.ValueType <= rvBinary)
        journal->ValueWriting(location.RootName, location.SubKey, valueName);
    switch (entry.ValueType) {
    case rvText:
        entry.Data = ExpandValuePlaceholders(entry.Data, installDir, environment);
        key.WriteString(valueName, entry.Data);
        break;
    case rvNumber:
        key.WriteInteger(entry.ValueName, ReadHexDword(entry.Data));
        break;
    case rvBinary: {
        std::vector<std::uint8_t> bytes = ReadHexBytes(entry.Data);
        key.WriteBinary(entry.ValueName, bytes.data(), bytes.size());
        break;
    }
    default:
        return; // a type this program does not know: nothing to write
    }
    ReportToLog(TLogEvent::leRegistryValue, entry.KeyPath + "\\" + entry.ValueName, entry.Data);
}

void ApplyRegistryEntries(std::vector<TCOMPILE_REG_DATA> &entries, std::string_view installDir,
                          const TEnvironmentReader &environment, TCustomUnsLib &record)
{
    for (TCOMPILE_REG_DATA &entry : entries) {
        WriteRegistryEntry(entry, installDir, environment, record.Journal);
        record.AddRegistryEntry(entry.KeyPath, entry.ValueName);
    }
}

void TInstallWizard::ApplyRegistryEntries()
{
    ::ApplyRegistryEntries(CompileInfo.RegistryEntries, ProcessParms.InstallDir, ReadEnvironmentVariable, UnsLib);
}
