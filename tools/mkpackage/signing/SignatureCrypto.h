#pragma once
// What reading and checking an Authenticode signature needs of cryptography: OpenSSL's
// libcrypto on Linux, the system's crypt32 on Windows, the same answers from both.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum THashAlgorithm { haSha1, haSha256, haSha384, haSha512 };

class THash {
public:
    explicit THash(THashAlgorithm algorithm); // raises EError when the system has no such hash
    ~THash();
    THash(const THash &) = delete;
    THash &operator=(const THash &) = delete;

    void Update(const void *data, std::size_t size);
    std::vector<std::uint8_t> Finish();

    struct TImpl;

private:
    std::unique_ptr<TImpl> Impl;
};

// The subject and issuer of the first signer's certificate in a PKCS#7 signed-data object, as
// RFC 2253 texts in the certificate's own order ("CN=...,O=..."), characters beyond ASCII kept
// as UTF-8. False, both texts left empty, when the object holds no signer certificate that can
// be read.
bool ReadSignerNames(const std::uint8_t *der, std::size_t size, std::string &subject, std::string &issuer);

// Whether the signature of the object's one signer, over its signed attributes, holds with the
// public key of the signer's certificate that the object carries. `content` is the signed
// content's value (what the attributes' message digest is of). Whether the certificate is one to
// trust is not judged.
bool SignerSignatureHolds(const std::uint8_t *der, std::size_t size, const std::uint8_t *content,
                          std::size_t contentSize);
