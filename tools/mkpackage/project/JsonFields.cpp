#include "project/JsonFields.h"

#include <algorithm>
#include <climits>

#include "core/Errors.h"
#include "description/SettingNames.h"
#include "host/CodePage936.h"
#include "project/Project.h"

namespace sn = SettingNames;

std::string Join(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &n : names)
        text += (text.empty() ? "" : ", ") + n;
    return text;
}

[[noreturn]] void Fail(const std::string &field, const std::string &problem)
{
    throw EFormatError(field + ": " + problem);
}

void Known(const Json &object, const std::string &field, std::initializer_list<const char *> names)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::none_of(names.begin(), names.end(), [&](const char *n) { return it.key() == n; }))
            Fail(field, "unknown field \"" + it.key() + "\" (known: " +
                            Join(std::vector<std::string>(names.begin(), names.end())) + ")");
}

const std::string &Utf8(const Json &v, const std::string &field)
{
    if (!v.is_string())
        Fail(field, "must be a text");
    return v.get_ref<const std::string &>();
}

AnsiString Text(const Json &v, const std::string &field) { return Utf8ToGbk(Utf8(v, field), field); }

AnsiString OptionalText(const Json &object, const char *name, const std::string &field)
{
    return object.contains(name) ? Text(object[name], field + "." + name) : AnsiString();
}

std::int64_t Integer(const Json &v, const std::string &field, std::int64_t low, std::int64_t high)
{
    if (!v.is_number_integer())
        Fail(field, "must be a whole number");
    std::int64_t n = v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX)
                         ? INT64_MAX
                         : v.get<std::int64_t>();
    if (n < low || n > high)
        Fail(field, std::to_string(n) + " lies outside " + std::to_string(low) + " to " + std::to_string(high));
    return n;
}

std::uint64_t ByteSize(const Json &v, const std::string &field)
{
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>();
    if (v.is_string())
        if (auto size = ParseByteSize(v.get<std::string>()))
            return *size;
    Fail(field, "must be a number of bytes, or a text such as \"64K\", \"1M\" or \"650M\"");
}

// A value that is a text; a number is written as its digits.
AnsiString PlainText(const Json &v, const std::string &field, const std::string &what)
{
    if (v.is_number_integer())
        return std::to_string(v.get<std::int64_t>());
    if (!v.is_string())
        Fail(field, "must be " + what);
    return Text(v, field);
}

AnsiString OnOff(const Json &v, TSettingForm form, const std::string &field)
{
    const std::string_view on = form == sfSwitch ? sn::ValueEnabled : sn::ValueYes;
    const std::string_view off = form == sfSwitch ? sn::ValueDisabled : sn::ValueNo;
    if (v.is_boolean())
        return std::string(v.get<bool>() ? on : off);
    if (v.is_string()) {
        AnsiString text = Text(v, field);
        if (text.empty() || text == on || text == off)
            return text;
    }
    Fail(field, "must be true or false (or the texts \"" + GbkToUtf8(on) + "\" and \"" + GbkToUtf8(off) +
                    "\" the setup reads), not " + v.dump());
}
