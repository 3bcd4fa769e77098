#include "language/LanguageTexts.h"

bool ReadLanguageTexts(const TProfileFile &file, std::string_view language, TStringList &texts)
{
    AnsiString code = file.ReadString(LanguageSectionName, language);
    if (code.empty())
        return false;
    texts.clear();
    for (const AnsiString &key : file.ReadSectionKeys(code))
        texts.push_back(key + '=' + file.ReadString(code, key));
    return true;
}

AnsiString LookupLanguageText(const TStringList &texts, std::string_view key, std::string_view defaultText,
                              std::string_view productName)
{
    std::string_view result = defaultText;
    for (std::string_view line : texts) {
        std::size_t equals = line.find('=');
        if (line.substr(0, equals) == key) {
            result = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
            break;
        }
    }
    return ReplacePlaceholder(result, "%s", productName);
}
