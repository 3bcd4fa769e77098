#include "platform/FileDelete.h"

#include "platform/Text.h"
#include "platform/Windows.h"

bool DeleteFileQuietly(const AnsiString &path) { return DeleteFileW(ToWide(path).c_str()) != 0; }
