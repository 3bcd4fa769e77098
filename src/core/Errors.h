#pragma once
// The one error hierarchy. Messages are code-page-936 text naming the object (path, key, value,
// field) and, for system failures, the system's own reason.

#include <stdexcept>
#include <string>

class EError : public std::runtime_error {
public:
    explicit EError(const std::string &message) : std::runtime_error(message) {}
};

class EFileError : public EError { using EError::EError; };
class ERegistryError : public EError { using EError::EError; };
class EDecompressionError : public EError { using EError::EError; };
class EFormatError : public EError { using EError::EError; };

// Abandons the current flow silently: the entry ends the process with exit code 1 and no box.
class EAbort : public EError {
public:
    EAbort() : EError("Operation aborted") {}
};
