#pragma once
// Who signed a Windows executable, read from its certificate table, for `mkpackage inspect`.

#include <cstdint>
#include <string>

class TStream;

struct TSignature {
    bool Signed = false;
    std::uint64_t Offset = 0; // of the certificate table in the file
    std::uint32_t Size = 0;
    // The signing certificate's subject and issuer ("CN=...,O=..."); empty when the signature
    // cannot be read.
    std::string Subject, Issuer;
};

// Unsigned for anything that is not a signed PE image.
TSignature ReadSignature(TStream &file);
