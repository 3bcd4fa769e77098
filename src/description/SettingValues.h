#pragma once
// The two on/off readings of a setting's value. Both are exact byte comparisons: the building
// tool writes exactly these words, and anything else (other case, surrounding blanks, the
// empty value) means off.

#include <string_view>

#include "description/SettingNames.h"

// "是" is yes; "否", the empty value and everything else are no.
inline bool IsYesFlag(std::string_view value) { return value == SettingNames::ValueYes; }

// "启用" is on; "禁用" and everything else are off.
inline bool IsSwitchOn(std::string_view value) { return value == SettingNames::ValueEnabled; }
