#pragma once

// The whole life of the setup process; returns its exit code.
int RunSetup();
