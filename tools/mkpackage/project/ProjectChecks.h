#pragma once
// Checks of a project's values as they are read, and of its whole description after: what the
// setup would silently get wrong. Each raises EFormatError naming the JSON field at fault.

#include <string>
#include <string_view>

#include "core/AnsiString.h"

struct TProject;

// A target folder that begins with the system's folder word must go on with a folder the setup
// knows (操作系统\默认安装文件夹, 操作系统\Program Files, ...): any other, the setup takes for a
// folder at the root of the system drive. The closest known folder is suggested; the word alone
// is the system drive, as meant.
void CheckSystemFolder(const AnsiString &folder, const std::string &field);

// Every page of the page list once, and a page that shows a document listed only with its
// document; every shortcut (location and name) once.
void CheckPagesAndShortcuts(const TProject &project);

// The message for a setting the catalogue does not know: the closest section or key, or the
// section the key belongs to. SectionLabel names a section in such messages.
std::string UnknownSetting(std::string_view section, const std::string &key);
std::string SectionLabel(std::string_view section);

// A page the setup knows, the closest one suggested.
void CheckPageName(const AnsiString &name, const std::string &field);

// A flag element of the search parameters, as the setup converts it.
bool IsSearchFlag(const AnsiString &text);

// Every %...% item of an install path is a placeholder the setup replaces.
void CheckInstallPath(const AnsiString &path, const std::string &field);

// The first item of a shortcut location must be one of the three words: any other makes no shortcut.
void CheckShortcutLocation(const AnsiString &location, const std::string &field);

// What the setup makes of a target folder that starts with none of its words: an absolute
// path stays as it is, anything else names no folder and stops the installation.
bool IsTargetFolder(const AnsiString &folder);

// Warnings for what would never take effect: shortcuts whose task is off, finish-page targets
// that are no installed file, settings naming no support file or a picture that is no JPEG,
// support files extracted under one name, components whose program is no component file.
void WarnOfWhatNeverTakesEffect(TProject &project);
