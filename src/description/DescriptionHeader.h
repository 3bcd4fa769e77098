#pragma once
// The fixed 836-byte head of a compiled description: where each of the five record sections
// lies and the product code. Kept as the raw bytes, as the building tool wrote them, so that
// nothing in it is lost; the fields this program uses are decoded on demand.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/AnsiString.h"

constexpr std::size_t DescriptionHeaderSize = 836;

// The record sections, in the order the header lists them (and the building tool lays them out).
enum TDescriptionSection {
    dsSettings,
    dsFiles,
    dsRegistryEntries,
    dsShortcuts,
    dsComponents,
};
constexpr int DescriptionSectionCount = 5;

// Lower-case name of a section for error messages: "settings", "files", "registry entries"...
const char *DescriptionSectionName(TDescriptionSection section);

struct TDescriptionHeader {
    // Byte positions inside the header.
    static constexpr std::size_t SectionTableOffset = 8; // count, offset, byte size per section
    static constexpr std::size_t SectionEntrySize = 12;
    static constexpr std::size_t FirstReservedTextOffset = 68;
    static constexpr std::size_t SecondReservedTextOffset = 324;
    static constexpr std::size_t ProductCodeOffset = 580; // short text

    std::array<std::uint8_t, DescriptionHeaderSize> Bytes{};

    std::uint32_t RecordCount(TDescriptionSection section) const;
    std::uint32_t SectionOffset(TDescriptionSection section) const;
    // Written by the building tool, trusted by nobody: records are read by count, not by size.
    std::uint32_t SectionSize(TDescriptionSection section) const;
    // GUID text naming the product's uninstall registry key.
    AnsiString ProductCode() const;

private:
    std::uint32_t ReadU32(std::size_t position) const;
};
