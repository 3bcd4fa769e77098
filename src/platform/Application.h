#pragma once
// The message pump of the one user-interface thread. Long operations call ProcessMessages so
// that windows repaint and respond; Terminate asks the program to end at the next chance.

#include <cstdint>

namespace Application {
void Initialize();          // common controls (visual styles) and COM for the shell objects
void ProcessMessages();     // dispatches every pending message, then returns
void Terminate();           // posts the quit request
bool Terminated();          // the quit request has been seen
void SetMainWindow(void *window);
void *MainWindow();
} // namespace Application
