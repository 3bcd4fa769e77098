#include "SignatureReader.h"

#include <memory>
#include <vector>

#include <openssl/bio.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include "core/BinaryReader.h"
#include "core/Stream.h"
#include "package/PeImage.h"

namespace {

constexpr std::uint16_t CertificateTypePkcs7 = 2; // WIN_CERT_TYPE_PKCS_SIGNED_DATA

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

// The first entry of the table: a WIN_CERTIFICATE holding the PKCS#7 signed data.
void ReadSigner(const std::vector<std::uint8_t> &table, TSignature &signature)
{
    TBinaryReader reader(table.data(), table.size(), "certificate table");
    const std::uint32_t length = reader.ReadU32("dwLength");
    reader.ReadU16("wRevision");
    if (reader.ReadU16("wCertificateType") != CertificateTypePkcs7 || length < 8 || length > table.size())
        return;
    const unsigned char *der = table.data() + 8;
    std::unique_ptr<PKCS7, decltype(&PKCS7_free)> pkcs7(d2i_PKCS7(nullptr, &der, length - 8), PKCS7_free);
    if (!pkcs7 || !PKCS7_type_is_signed(pkcs7.get()))
        return;
    STACK_OF(X509) *signers = PKCS7_get0_signers(pkcs7.get(), nullptr, 0);
    if (!signers)
        return;
    if (sk_X509_num(signers) > 0) {
        X509 *signer = sk_X509_value(signers, 0);
        signature.Subject = NameText(X509_get_subject_name(signer));
        signature.Issuer = NameText(X509_get_issuer_name(signer));
    }
    sk_X509_free(signers);
}

} // namespace

TSignature ReadSignature(TStream &file)
{
    TSignature signature;
    const TCertificateTable table = PeCertificateTable(file);
    if (!table.Size || table.Offset > file.Size() || table.Size > file.Size() - table.Offset)
        return signature;
    signature.Signed = true;
    signature.Offset = table.Offset;
    signature.Size = table.Size;
    std::vector<std::uint8_t> bytes(table.Size);
    file.Seek(table.Offset);
    file.ReadExact(bytes.data(), bytes.size(), "certificate table");
    try {
        ReadSigner(bytes, signature);
    } catch (const std::exception &) {
        // A table too short for its header: signed, by nobody we can name.
    }
    return signature;
}
