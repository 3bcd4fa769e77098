#pragma once
// The product's message boxes. ShowInfo and AskYesNo are owned by the active window and carry
// MessageCaption; the error box is the top-level report of an error that ended the run.

#include <string_view>

#include "core/AnsiString.h"

enum class TDefaultAnswer { daYes, daNo };

void ShowInfo(const AnsiString &text);
// True for Yes. The default answer is what Enter gives.
bool AskYesNo(const AnsiString &text, TDefaultAnswer defaultAnswer = TDefaultAnswer::daYes);
// A warning with Retry and Cancel: true for Retry.
bool AskRetry(const AnsiString &text);
enum class TRetryAnswer { raRetry, raIgnore, raCancel };
// A warning with Abort (read: cancel), Retry and Ignore.
TRetryAnswer AskRetryIgnore(const AnsiString &text);
void ShowErrorBox(const AnsiString &text);
// In an unattended run (/S) no error box is shown: whoever started the run reads its exit code
// and its log. Set once, before the run.
void SetUnattended(bool unattended);
// The same, for a text naming something that code page 936 cannot say.
void ShowErrorBox(std::wstring_view text);
