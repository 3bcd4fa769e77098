#pragma once
// Registry records as the project writes them, turned into the texts the setup reads.

#include <cstdint>
#include <string>

#include "project/JsonFields.h"

// "HKCU\Software\..." or "HKEY_CURRENT_USER\Software\...", as the setup's key path.
AnsiString RegistryKeyPath(const std::string &key, const std::string &field);
// The data of a value of the given type (rvText, rvNumber, rvBinary): a number as hexadecimal
// digits, bytes as digit pairs, a text in code page 936.
AnsiString RegistryData(const Json &v, std::uint8_t type, const std::string &field);
