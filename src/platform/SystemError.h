#pragma once
// The system's own words for a failure, for the messages of our errors.

#include <cstdint>

#include "core/AnsiString.h"
#include "core/Errors.h"

// FormatMessage's text for an error code, without the trailing line break.
AnsiString SystemErrorText(std::uint32_t code);

// Raises E with "<what>: <system reason>" for GetLastError().
template <typename E> [[noreturn]] void RaiseLastError(const AnsiString &what);

std::uint32_t LastErrorCode();

// A sharing or lock violation: some program holds the file open without letting others write it.
bool IsInUseError(std::uint32_t code);

template <typename E> [[noreturn]] void RaiseLastError(const AnsiString &what)
{
    throw E(what + ": " + SystemErrorText(LastErrorCode()));
}
