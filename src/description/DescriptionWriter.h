#pragma once
// Serialises a description the way the building tool lays it out: the 836-byte header, then the
// settings, files, registry entries, shortcuts and components, back to back. Parsing the result
// gives back the same header and lists.

#include <cstdint>
#include <string_view>
#include <vector>

#include "description/CompileInfo.h"

// A header as a new build starts it: reserved numbers 6 and 0, the two texts the building tool
// keeps for itself, and the product code. Texts longer than 255 bytes are cut.
TDescriptionHeader MakeDescriptionHeader(std::string_view productCode, std::string_view firstText = {},
                                         std::string_view secondText = {});

// The header's section table (counts, offsets, byte sizes) is written afresh from the lists;
// every other header byte is kept as it is in info.DescriptionHeader. Raises EFormatError when
// the description would not fit the format's 32-bit offsets.
std::vector<std::uint8_t> WriteDescription(const TCompileInfo &info);
