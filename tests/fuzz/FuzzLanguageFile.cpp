// libFuzzer target for the language file: any bytes parse, and what comes out keeps the
// profile rules (values within 2047 bytes, no empty key names, texts as "key=value").

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "language/LanguageTexts.h"
#include "language/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char *>(data), size);
    TProfileFile file(bytes);
    // The first line names the language, so that inputs can reach a section of texts.
    std::string_view language = bytes.substr(0, bytes.find('\n'));
    TStringList texts{"kept=1"};
    bool loaded = ReadLanguageTexts(file, language, texts);
    if (!loaded && texts != TStringList{"kept=1"})
        std::abort();
    for (const AnsiString &line : texts) {
        std::size_t equals = line.find('=');
        if (equals == 0 || equals == AnsiString::npos || line.size() - equals - 1 > TProfileFile::MaxValueLength)
            std::abort();
        AnsiString key = line.substr(0, equals);
        if (LookupLanguageText(texts, key, "", "").size() > TProfileFile::MaxValueLength)
            std::abort();
        LookupLanguageText(texts, key, "%s%S", "%s");
    }
    return 0;
}
