#pragma once
// The message pump of the one user-interface thread. Long operations call ProcessMessages so
// that windows repaint and respond; Terminate asks the program to end at the next chance.

#include <cstdint>

struct tagMSG;

namespace Application {
void Initialize();          // common controls (visual styles) and COM for the shell objects
void ProcessMessages();     // dispatches every pending message, then returns
// Dispatches one message. A message for a window that holds controls (WS_EX_CONTROLPARENT at
// its top, as our forms have) gets the dialog keys first: Tab, arrows, mnemonics, Enter and
// Escape; from the first key on, the window shows where the focus is.
void HandleMessage(tagMSG &message);
void Terminate();           // posts the quit request
bool Terminated();          // the quit request has been seen
void SetMainWindow(void *window);
void *MainWindow();
} // namespace Application
