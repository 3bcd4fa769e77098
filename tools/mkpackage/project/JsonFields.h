#pragma once
// Typed values read out of the project's JSON. Every failure raises EFormatError naming the
// field (such as files[3].path) and what it must be.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/AnsiString.h"
#include "description/SettingsCatalogue.h"

using Json = nlohmann::ordered_json;

// "a, b, c": the names a message lists.
std::string Join(const std::vector<std::string> &names);

template <typename T, std::size_t N>
std::string NamesOf(const std::pair<const char *, T> (&table)[N])
{
    std::vector<std::string> names;
    for (auto &entry : table)
        names.push_back(entry.first);
    return Join(names);
}

[[noreturn]] void Fail(const std::string &field, const std::string &problem);

// Every field of the object is one of the names.
void Known(const Json &object, const std::string &field, std::initializer_list<const char *> names);

// each(item, "field[i]") for every item of a list of objects.
template <typename F>
void ForEach(const Json &list, const std::string &field, F each)
{
    if (!list.is_array())
        Fail(field, "must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string itemField = field + "[" + std::to_string(i) + "]";
        if (!list[i].is_object())
            Fail(itemField, "must be an object");
        each(list[i], itemField);
    }
}

const std::string &Utf8(const Json &v, const std::string &field);
// A text converted to code page 936; OptionalText is empty when the object has no such field.
AnsiString Text(const Json &v, const std::string &field);
AnsiString OptionalText(const Json &object, const char *name, const std::string &field);

std::int64_t Integer(const Json &v, const std::string &field, std::int64_t low, std::int64_t high);

// One of the table's names, or its value as a number.
template <typename T, std::size_t N>
T Named(const Json &v, const std::string &field, const std::pair<const char *, T> (&table)[N])
{
    if (v.is_number_integer())
        return static_cast<T>(Integer(v, field, 0, 255));
    const std::string &name = Utf8(v, field);
    for (auto &entry : table)
        if (name == entry.first)
            return entry.second;
    Fail(field, "\"" + name + "\" is none of " + NamesOf(table) + " (or a number)");
}

// A number of bytes, or a size such as "64K" (ParseByteSize).
std::uint64_t ByteSize(const Json &v, const std::string &field);

// A value that is a text; a number is written as its digits.
AnsiString PlainText(const Json &v, const std::string &field, const std::string &what);

// true/false, or the on and off texts the setup reads for the setting's form.
AnsiString OnOff(const Json &v, TSettingForm form, const std::string &field);
