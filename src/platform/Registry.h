#pragma once
// A registry key that closes itself. Root keys are named as the description names them
// ("HKEY_LOCAL_MACHINE", ASCII letters in either case); any other name means HKEY_CURRENT_USER.
//
// Every key is opened in the 32-bit view of the registry, also by the 64-bit test build, so
// that it sees the keys the shipped 32-bit program sees on a 64-bit machine. A key opened for
// reading asks for read access only: a user without administrator rights may read keys under
// HKEY_LOCAL_MACHINE that he may not change, and asking for more would make them look missing.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/AnsiString.h"

class TRegistryKey {
public:
    TRegistryKey() = default;
    ~TRegistryKey() { Close(); }
    TRegistryKey(const TRegistryKey &) = delete;
    TRegistryKey &operator=(const TRegistryKey &) = delete;

    // Opens an existing key for reading. False when it cannot be opened.
    bool OpenForReading(std::string_view rootName, std::string_view subKey);
    // Opens the key for reading and writing, creating it and any missing keys above it. False
    // when it can be neither opened nor created. An empty sub-key is the root key itself.
    bool OpenForWriting(std::string_view rootName, std::string_view subKey);
    void Close();
    bool IsOpen() const { return Key != nullptr; }

    // The empty value name stands for the key's default value throughout.

    // The text of a string value (REG_SZ, or REG_EXPAND_SZ left unexpanded); the empty text
    // when the value is missing or holds no text.
    AnsiString ReadString(std::string_view name) const;
    bool ValueExists(std::string_view name) const;

    // Writing raises ERegistryError naming the value, the key and the system's reason.
    void WriteString(std::string_view name, std::string_view value);
    void WriteInteger(std::string_view name, std::uint32_t value); // REG_DWORD
    void WriteBinary(std::string_view name, const void *data, std::size_t size);

    // A value as the registry holds it, whatever its type, for putting back exactly what was.
    struct TRawValue {
        unsigned long Type = 0;
        std::vector<std::uint8_t> Data;
    };
    // False when the value is missing (or the key is not open).
    bool ReadRawValue(std::string_view name, TRawValue &value) const;
    void WriteRawValue(std::string_view name, const TRawValue &value);

private:
    void WriteValue(std::string_view name, unsigned long type, const void *data, std::size_t size);

    void *Key = nullptr;
    AnsiString Path; // root name and sub-key, for messages
};
