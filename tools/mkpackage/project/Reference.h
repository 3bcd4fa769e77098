#pragma once
// The settings reference (Markdown, UTF-8) written from the settings catalogue: every page and
// every setting with its section, value form, meaning and default. SETTINGS.md is its output.

#include <string>

std::string SettingsReference();
