#pragma once
// Field-by-field equality of the description records, so that tests can compare whole lists.

#include <cstring>
#include <tuple>

#include "description/CompileRecords.h"

inline bool operator==(const TCOMPILE_INFO_DATA &a, const TCOMPILE_INFO_DATA &b)
{
    return std::tie(a.Section, a.Kind, a.Key, a.Value) ==
           std::tie(b.Section, b.Kind, b.Key, b.Value);
}

inline bool operator==(const TCOMPILE_FILE_DATA &a, const TCOMPILE_FILE_DATA &b)
{
    // Times compare by their bits: the reader must hand back exactly what was written.
    return std::tie(a.Id, a.Path, a.TargetFolder, a.SystemFilter, a.Size, a.Type, a.Flags) ==
               std::tie(b.Id, b.Path, b.TargetFolder, b.SystemFilter, b.Size, b.Type, b.Flags) &&
           std::memcmp(&a.Time, &b.Time, sizeof a.Time) == 0;
}

inline bool operator==(const TCOMPILE_REG_DATA &a, const TCOMPILE_REG_DATA &b)
{
    return std::tie(a.KeyPath, a.ValueName, a.Data, a.SpareText, a.ValueType) ==
           std::tie(b.KeyPath, b.ValueName, b.Data, b.SpareText, b.ValueType);
}

inline bool operator==(const TCOMPILE_SHOTCUT_DATA &a, const TCOMPILE_SHOTCUT_DATA &b)
{
    return std::tie(a.Location, a.Name, a.Target, a.Kind, a.Arguments, a.Description, a.IconFile) ==
           std::tie(b.Location, b.Name, b.Target, b.Kind, b.Arguments, b.Description, b.IconFile);
}

inline bool operator==(const TCOMPILE_COMPONENT_DATA &a, const TCOMPILE_COMPONENT_DATA &b)
{
    return std::tie(a.Name, a.Size, a.FirstSpareText, a.Program, a.Phase, a.RegistryKey,
                    a.ValueName, a.SecondSpareText, a.ThirdSpareText) ==
           std::tie(b.Name, b.Size, b.FirstSpareText, b.Program, b.Phase, b.RegistryKey,
                    b.ValueName, b.SecondSpareText, b.ThirdSpareText);
}
