#pragma once
// Which programs hold files open, as the Restart Manager (Vista and later) knows them: what a
// user must close before files can be replaced.

#include "core/TextUtils.h"

// The names of the programs and services that hold any of the files, each once, in the order
// the system gives them; empty where the system cannot tell (XP, or the question fails).
TStringList ProgramsHoldingFiles(const TStringList &paths);
