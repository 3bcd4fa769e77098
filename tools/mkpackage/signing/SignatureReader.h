#pragma once
// Who signed a Windows executable, and whether the signature holds, read from its certificate
// table for `mkpackage inspect`.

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
    // Why the signature does not hold, empty when it does: the file's Authenticode digest is the
    // signed one, the signed attributes are of that digest, and the signer's certificate verifies
    // the signature over them. The certificate's chain of trust is not judged.
    std::string Problem;
    bool Valid() const { return Signed && Problem.empty(); }
};

// Unsigned for anything that is not a signed PE image.
TSignature ReadSignature(TStream &file);
