#include "uninstaller/UninstallMain.h"

int main() { return RunUninstaller(); }
