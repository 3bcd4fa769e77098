#pragma once
// Texts of the wizard's windows that no language file replaces (the localised ones are in
// language/TextKeys.h). The UTF-8 comment after each gives the text for readers of this file.

#include <string_view>

namespace WizardTexts {
inline constexpr std::string_view BackgroundCaption = "\xB1\xB3\xBE\xB0\xB4\xB0\xBF\xDA"; // 背景窗口
} // namespace WizardTexts
