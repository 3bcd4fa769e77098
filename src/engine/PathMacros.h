#pragma once
// The symbolic folders of the description turned into real paths of this machine: folder
// prefixes of target folders, placeholders of string registry values, the items of the default
// install folder and the location words of shortcuts. Pure functions: the machine's folders
// come in as readers, so every row can be checked anywhere, and the setup passes the process
// environment and the shell's special folders.
//
// An unset variable or a folder the shell does not know expands to the empty text. A join with
// an empty base gives the remainder alone (never "\remainder", which would silently name the
// root of whatever drive is current), and a shortcut location whose folder is unknown gives no
// folder, so that no shortcut lands in the current folder.

#include <functional>
#include <string_view>

#include "core/AnsiString.h"
#include "description/ProcessParameters.h"

// An environment variable of the process by name; an unset one reads as the empty text.
using TEnvironmentReader = std::function<AnsiString(std::string_view name)>;
// A shell special folder by CSIDL number; the empty text when the shell has none.
using TSpecialFolderReader = std::function<AnsiString(int csidl)>;

// The CSIDL numbers the shortcut locations use.
constexpr int CsidlDesktop = 0;
constexpr int CsidlPrograms = 2;
constexpr int CsidlAppData = 26;

// A target folder of a file or folder entry (or the uninstaller's location): the first folder
// prefix that the value begins with (ASCII letters in either case) is replaced by the install
// folder or a variable's folder; values with none of them fall back to the user-profile prefix
// and then to the system drive. Anything else, an ordinary absolute path included, is returned
// as it is.
AnsiString ExpandFolderMacro(std::string_view value, std::string_view installDir,
                             const TEnvironmentReader &environment);

// A string registry value: "[安装文件夹]" at its start becomes the install folder and one
// backslash, "[Windwos]" (spelt so by the building tool) the SYSTEMROOT folder.
AnsiString ExpandValuePlaceholders(std::string_view value, std::string_view installDir,
                                   const TEnvironmentReader &environment);

// The setting "默认安装路径": each backslash-separated item that is a whole placeholder
// (%PROGRAMFILES%, %产品名称%, %WINDIR%, %SYSTEMDRIVE%) is replaced; a path of one item gets
// a trailing backslash. A placeholder that comes out empty (an unset variable, an empty product
// name) is dropped with its backslash, and the empty value stays empty.
AnsiString ExpandDefaultInstallPath(std::string_view value, std::string_view productName,
                                    const TEnvironmentReader &environment);

// The folder of a shortcut location ("开始菜单", "桌面" or "快速启动栏", then sub-folders), or
// the empty text, which means that no shortcut is made: an unknown word, a shortcut kind the
// user did not choose, or a special folder the shell cannot give.
AnsiString ResolveShortcutFolder(std::string_view location, const TINSTALL_PROCESS_PARMS &parms,
                                 const TSpecialFolderReader &specialFolder);

