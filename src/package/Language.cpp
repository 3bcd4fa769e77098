// The engine's current language and the lookup of its texts.

#include "package/CustomInstallWizard.h"

#include "core/Errors.h"
#include "language/LanguageTexts.h"
#include "language/ProfileFile.h"
#include "platform/FileStream.h"
#include "platform/Files.h"

namespace {
// The whole language file; the empty text when there is none to read. A file that cannot be
// read counts as missing, as it does for the profile functions: the texts stay as they are.
AnsiString ReadLanguageFile(const AnsiString &path)
{
    if (path.empty() || !FileExists(path))
        return {};
    try {
        TFileStream file(path, TFileStream::fmOpenRead);
        AnsiString bytes(static_cast<std::size_t>(file.Size()), '\0');
        bytes.resize(file.Read(bytes.data(), bytes.size()));
        return bytes;
    } catch (const EFileError &) {
        return {}; // deliberately ignored, see above
    }
}
} // namespace

void TCustomInstallWizard::LoadLanguage(const AnsiString &name)
{
    CurrentLanguage = name;
    AnsiString bytes = ReadLanguageFile(CompileInfo.GetLanguageFilePath());
    if (!bytes.empty())
        ReadLanguageTexts(TProfileFile(bytes), name, LanguageTexts);
}

AnsiString TCustomInstallWizard::LookupText(std::string_view key, std::string_view defaultText) const
{
    return LookupLanguageText(LanguageTexts, key, defaultText, CompileInfo.GetProductName());
}
