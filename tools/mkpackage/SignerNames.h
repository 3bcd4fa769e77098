#pragma once
// The subject and issuer of the first signer's certificate in an Authenticode PKCS#7 signed-data
// object, as RFC 2253 texts in the certificate's own order ("CN=...,O=..."), characters beyond
// ASCII kept as UTF-8: OpenSSL's libcrypto on Linux, the system's crypt32 on Windows, the same
// texts from both.

#include <cstddef>
#include <cstdint>
#include <string>

// False, both texts left empty, when the object holds no signer certificate that can be read.
bool ReadSignerNames(const std::uint8_t *der, std::size_t size, std::string &subject, std::string &issuer);
