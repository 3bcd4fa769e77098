#include "signing/SignatureCrypto.h"

#include <memory>
#include <vector>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include "core/Errors.h"

namespace {

std::string NameText(const X509_NAME *name)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // RFC 2253 escaping, in the certificate's own order (CN first, as Windows shows it), UTF-8 kept.
    const unsigned long flags = XN_FLAG_RFC2253 & ~XN_FLAG_DN_REV & ~ASN1_STRFLGS_ESC_MSB;
    if (!bio || X509_NAME_print_ex(bio.get(), name, 0, flags) < 0)
        return {};
    char *data = nullptr;
    long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

using TPkcs7 = std::unique_ptr<PKCS7, decltype(&PKCS7_free)>;

TPkcs7 SignedData(const std::uint8_t *der, std::size_t size)
{
    const unsigned char *at = der;
    TPkcs7 pkcs7(d2i_PKCS7(nullptr, &at, static_cast<long>(size)), PKCS7_free);
    if (pkcs7 && !PKCS7_type_is_signed(pkcs7.get()))
        pkcs7.reset();
    return pkcs7;
}

} // namespace

struct THash::TImpl {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

THash::THash(THashAlgorithm algorithm) : Impl(new TImpl)
{
    static const EVP_MD *(*const digests[])() = {EVP_sha1, EVP_sha256, EVP_sha384, EVP_sha512};
    if (!Impl->Context || !EVP_DigestInit_ex(Impl->Context.get(), digests[algorithm](), nullptr))
        throw EError("libcrypto cannot make a hash");
}

THash::~THash() = default;

void THash::Update(const void *data, std::size_t size) { EVP_DigestUpdate(Impl->Context.get(), data, size); }

std::vector<std::uint8_t> THash::Finish()
{
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned size = 0;
    EVP_DigestFinal_ex(Impl->Context.get(), digest.data(), &size);
    digest.resize(size);
    return digest;
}

bool SignerSignatureHolds(const std::uint8_t *der, std::size_t size, const std::uint8_t *content,
                          std::size_t contentSize)
{
    TPkcs7 pkcs7 = SignedData(der, size);
    std::unique_ptr<BIO, decltype(&BIO_free)> data(BIO_new_mem_buf(content, static_cast<int>(contentSize)), BIO_free);
    // The signer's certificate is the one the object carries; no chain is built or judged.
    const bool holds = pkcs7 && data &&
                       PKCS7_verify(pkcs7.get(), nullptr, nullptr, data.get(), nullptr, PKCS7_NOVERIFY | PKCS7_BINARY) == 1;
    ERR_clear_error();
    return holds;
}

bool ReadSignerNames(const std::uint8_t *der, std::size_t size, std::string &subject, std::string &issuer)
{
    TPkcs7 pkcs7 = SignedData(der, size);
    if (!pkcs7)
        return false;
    STACK_OF(X509) *signers = PKCS7_get0_signers(pkcs7.get(), nullptr, 0);
    if (!signers)
        return false;
    const bool found = sk_X509_num(signers) > 0;
    if (found) {
        X509 *signer = sk_X509_value(signers, 0);
        subject = NameText(X509_get_subject_name(signer));
        issuer = NameText(X509_get_issuer_name(signer));
    }
    sk_X509_free(signers);
    return found;
}
