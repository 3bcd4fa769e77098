// Any bytes handed to the uninstall log reader either decode or raise EFormatError, never read
// outside the data; what decodes, written again, reads back as the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/Errors.h"
#include "engine/UninstallLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TUninstallLog log;
    try {
        log = DecodeUninstallLog(data, size);
    } catch (const EFormatError &) {
        return 0;
    }
    const std::vector<std::uint8_t> again = EncodeUninstallLog(log.Header, log.Files, log.RegistryEntries, log.ExtraData);
    const TUninstallLog reread = DecodeUninstallLog(again.data(), again.size());
    if (reread.Files.size() != log.Files.size() || reread.RegistryEntries.size() != log.RegistryEntries.size() ||
        reread.ExtraData != log.ExtraData)
        std::abort();
    for (std::size_t i = 0; i < log.Files.size(); ++i)
        if (reread.Files[i].Path != log.Files[i].Path || reread.Files[i].Kind != log.Files[i].Kind ||
            reread.Files[i].Flags != log.Files[i].Flags)
            std::abort();
    for (std::size_t i = 0; i < log.RegistryEntries.size(); ++i)
        if (reread.RegistryEntries[i].KeyPath != log.RegistryEntries[i].KeyPath ||
            reread.RegistryEntries[i].ValueName != log.RegistryEntries[i].ValueName)
            std::abort();
    return 0;
}
