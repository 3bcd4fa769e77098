#include "SignerNames.h"

#include <memory>

#include <openssl/bio.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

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

} // namespace

bool ReadSignerNames(const std::uint8_t *der, std::size_t size, std::string &subject, std::string &issuer)
{
    const unsigned char *at = der;
    std::unique_ptr<PKCS7, decltype(&PKCS7_free)> pkcs7(d2i_PKCS7(nullptr, &at, static_cast<long>(size)), PKCS7_free);
    if (!pkcs7 || !PKCS7_type_is_signed(pkcs7.get()))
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
