#include "SignatureReader.h"

#include <vector>

#include "SignerNames.h"
#include "core/BinaryReader.h"
#include "core/Stream.h"
#include "package/PeImage.h"

namespace {

constexpr std::uint16_t CertificateTypePkcs7 = 2; // WIN_CERT_TYPE_PKCS_SIGNED_DATA

// The length of the DER object at the start of `data` (tag, length, contents); 0 when its
// header is not one or it runs past the end. Signing tools pad the table after it.
std::size_t DerLength(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::size_t header = 2, length = data[1];
    if (length & 0x80) {
        const std::size_t octets = length & 0x7F;
        if (octets == 0 || octets > 4 || size < 2 + octets)
            return 0;
        length = 0;
        for (std::size_t i = 0; i < octets; ++i)
            length = length << 8 | data[2 + i];
        header += octets;
    }
    return length <= size - header ? header + length : 0;
}

// The first entry of the table: a WIN_CERTIFICATE holding the PKCS#7 signed data.
void ReadSigner(const std::vector<std::uint8_t> &table, TSignature &signature)
{
    TBinaryReader reader(table.data(), table.size(), "certificate table");
    const std::uint32_t length = reader.ReadU32("dwLength");
    reader.ReadU16("wRevision");
    if (reader.ReadU16("wCertificateType") != CertificateTypePkcs7 || length < 8 || length > table.size())
        return;
    const std::size_t der = DerLength(table.data() + 8, length - 8);
    if (der)
        ReadSignerNames(table.data() + 8, der, signature.Subject, signature.Issuer);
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
