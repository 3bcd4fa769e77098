#pragma once

#include "platform/System.h"

// The whole life of the setup process; returns its exit code. The elevated copy is started
// through shellExecute.
int RunSetup(TShellExecute shellExecute = SystemShellExecute);
