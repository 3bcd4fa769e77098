#pragma once
// Checks of a whole project's description, after it is read: what the setup would silently
// get wrong. Each raises EFormatError naming the JSON field at fault.

#include <string>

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
