#include "startup/SetupMain.h"

int main() { return RunSetup(); }
