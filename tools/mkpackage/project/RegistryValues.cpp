#include "project/RegistryValues.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <iterator>

#include "description/CompileInfo.h"
#include "host/CodePage936.h"

namespace {

// First item of a registry key path: a display word the setup skips.
constexpr const char *RegistryDisplayWord = "\xBC\xC6\xCB\xE3\xBB\xFA"; // 计算机

const char *const RootKeys[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                "HKEY_CURRENT_CONFIG"};
const std::pair<const char *, const char *> RootAbbreviations[] = {
    {"HKCR", "HKEY_CLASSES_ROOT"}, {"HKCU", "HKEY_CURRENT_USER"},   {"HKLM", "HKEY_LOCAL_MACHINE"},
    {"HKU", "HKEY_USERS"},         {"HKCC", "HKEY_CURRENT_CONFIG"},
};

std::string HexDigits(std::string text, const std::string &field)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }),
               text.end());
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); }))
        Fail(field, "\"" + text + "\" must be hexadecimal digits (the setup reads any other character as 0)");
    return text;
}

} // namespace

AnsiString RegistryKeyPath(const std::string &key, const std::string &field)
{
    std::string root = key.substr(0, key.find('\\'));
    std::string rest = key.substr(root.size());
    std::string upper = root;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    for (auto &[shortName, longName] : RootAbbreviations)
        if (upper == shortName)
            upper = longName;
    if (std::none_of(std::begin(RootKeys), std::end(RootKeys), [&](const char *r) { return upper == r; }))
        Fail(field, "\"" + key + "\" must start with a root key (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, "
                    "HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG, or HKCU, HKLM...)");
    return RegistryDisplayWord + ("\\" + Utf8ToGbk(upper + rest, field));
}

AnsiString RegistryData(const Json &v, std::uint8_t type, const std::string &field)
{
    char hex[32];
    if (type == rvNumber) {
        if (v.is_number_integer()) {
            std::int64_t n = Integer(v, field, INT32_MIN, UINT32_MAX);
            std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(static_cast<std::uint32_t>(n)));
            return hex;
        }
        if (v.is_string()) {
            std::string digits = HexDigits(v.get<std::string>(), field);
            if (digits.size() > 8)
                Fail(field, "\"" + digits + "\" has more than the 8 digits of a 32-bit number");
            return digits;
        }
        Fail(field, "must be a number, or a text of hexadecimal digits");
    }
    if (type == rvBinary) {
        if (v.is_array()) {
            std::string digits;
            for (std::size_t i = 0; i < v.size(); ++i) {
                std::snprintf(hex, sizeof hex, "%02X",
                              static_cast<unsigned>(Integer(v[i], field + "[" + std::to_string(i) + "]", 0, 255)));
                digits += hex;
            }
            return digits;
        }
        if (v.is_string()) {
            if (v.get<std::string>().empty())
                return "";
            std::string digits = HexDigits(v.get<std::string>(), field);
            if (digits.size() % 2)
                Fail(field, "\"" + digits + "\" has an odd number of digits; write two per byte");
            return digits;
        }
        Fail(field, "must be a list of byte values, or a text of hexadecimal digit pairs");
    }
    return Text(v, field);
}
