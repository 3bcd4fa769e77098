#pragma once
// The one place that brings in the Windows headers; only platform/ includes this file.
#include <windows.h>
