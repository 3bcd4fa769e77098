#pragma once
// The entries of a compiled description, one record type per section. Fields are declared in
// the order the program has always declared them; the stream order of some records differs
// (see CompileInfo.cpp, which reads them).

#include <cstdint>

#include "core/AnsiString.h"

// TCOMPILE_INFO_DATA.Kind
constexpr std::uint8_t ikGeneral = 0;       // section is empty
constexpr std::uint8_t ikPage = 1;          // section is a page name
constexpr std::uint8_t ikBuild = 2;         // section "Compile"
constexpr std::uint8_t ikPageListEntry = 3; // the page named by the section is shown

// A setting: a value addressed by section and key.
struct TCOMPILE_INFO_DATA {
    AnsiString Section;
    std::uint8_t Kind = ikGeneral;
    AnsiString Key;
    AnsiString Value;
};

// TCOMPILE_FILE_DATA.Type; other values are read and then ignored.
constexpr std::uint8_t ftFile = 0;             // installed into its target folder
constexpr std::uint8_t ftFolder = 1;           // created
constexpr std::uint8_t ftSupportFile = 2;      // extracted for the wizard at load time
constexpr std::uint8_t ftComponentProgram = 3; // support file run as a component
constexpr std::uint8_t ftLanguageFile = 4;     // support file; the first one is the language file

// InstallFlags: TCOMPILE_FILE_DATA.Flags
constexpr std::uint16_t ifRunAtLogon = 0x0001;
constexpr std::uint16_t ifInstall = 0x0004;
constexpr std::uint16_t ifRegisterServer = 0x0008;
constexpr std::uint16_t ifInstallService = 0x0010;
constexpr std::uint16_t ifOpenAfterInstall = 0x0020;
constexpr std::uint16_t ifReadOnly = 0x0100;
constexpr std::uint16_t ifHidden = 0x0200;
constexpr std::uint16_t ifImportRegFile = 0x0400;

// A file or folder entry.
struct TCOMPILE_FILE_DATA {
    std::uint32_t Id = 0;    // blocks carrying this id hold the content
    AnsiString Path;         // source path on the building machine; rewritten at load/install
    AnsiString TargetFolder; // with location words; types 0 and 1 only
    AnsiString SystemFilter; // version texts ("6.1") the entry is limited to; empty: all
    std::int64_t Size = 0;   // -1 for folders
    double Time = 0;         // OLE Automation date, local time
    std::uint8_t Type = ftFile;
    std::uint16_t Flags = 0; // InstallFlags
};

// TCOMPILE_REG_DATA.ValueType
constexpr std::uint8_t rvText = 0;
constexpr std::uint8_t rvNumber = 1; // 32-bit, written as hexadecimal digits
constexpr std::uint8_t rvBinary = 2; // written as hexadecimal digits

// A registry value (or only a key) to write.
struct TCOMPILE_REG_DATA {
    AnsiString KeyPath;   // skipped first element, root key name, sub-key path
    AnsiString ValueName; // "@": the default value; empty: only the key
    AnsiString Data;
    AnsiString SpareText;
    std::uint8_t ValueType = rvText;
};

// TCOMPILE_SHOTCUT_DATA.Kind
constexpr std::uint8_t skShellLink = 0;         // .lnk
constexpr std::uint8_t skInternetShortcut = 1;  // .url
constexpr std::uint8_t skShellLinkIfTarget = 2; // .lnk, only when the target is not empty

// A shortcut to create.
struct TCOMPILE_SHOTCUT_DATA {
    AnsiString Location; // location word, then sub-folders
    AnsiString Name;     // file name without extension
    AnsiString Target;   // source path (rewritten at install) or internet address
    std::uint8_t Kind = skShellLink;
    AnsiString Arguments;
    AnsiString Description;
    AnsiString IconFile;
};

// TCOMPILE_COMPONENT_DATA.Phase
constexpr std::uint8_t cpBeforeFiles = 0;
constexpr std::uint8_t cpAfterFiles = 1;

// An extra program run by the installation unless a registry value shows it is present.
struct TCOMPILE_COMPONENT_DATA {
    AnsiString Name;
    std::uint32_t Size = 0; // shown and added to the required space
    AnsiString FirstSpareText;
    AnsiString Program; // source path, replaced by the extracted path at load
    std::uint8_t Phase = cpBeforeFiles;
    AnsiString RegistryKey; // root key name, backslash, sub-key path; empty: always run
    AnsiString ValueName;
    AnsiString SecondSpareText;
    AnsiString ThirdSpareText;
};
