// Any bytes handed over as a description must either parse or raise EFormatError, never read
// outside the data; whatever parsed must be readable through the accessors.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/Errors.h"
#include "description/CompileInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TCompileInfo info;
    try {
        info.LoadDescription(data, size);
    } catch (const EFormatError &) {
        if (!info.Settings.empty() || !info.Files.empty() || !info.Components.empty())
            std::abort(); // a refused description must leave nothing behind
        return 0;
    }
    TStringList pages;
    info.GetPageList(pages);
    (void)info.DescriptionHeader.ProductCode();
    (void)info.GetStartMenuFolderName();
    (void)info.GetUninstallerName();
    (void)info.GetDefaultLanguage();
    (void)info.GetSearchParameters();
    (void)TCompileInfo::GetSecondElement(info.GetRunApplication());
    (void)info.GetComponentNames();
    (void)info.GetMainFilesSize();
    (void)info.GetSupportFilesSize();
    if (!info.Settings.empty())
        info.WriteSetting(info.Settings.back().Section, info.Settings.back().Key, "x");
    return 0;
}
