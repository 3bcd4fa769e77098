#pragma once
// What the setup does once the wizard has closed or the direct installation has ended: the
// finish options, the closing message, the web link and the reboot.

class TCustomInstallWizard;

// Starts the application, opens the readme and sets the home page, each when its flag in the
// run parameters is set. The targets are read from the description now, so that an
// installation that ran has already replaced them by the installed paths.
void RunEndActions(const TCustomInstallWizard &engine);

// The message after installation, the web link and the reboot, as the run parameters ask.
void RunClosingActions(const TCustomInstallWizard &engine);
