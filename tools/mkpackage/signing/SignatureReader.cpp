#include "signing/SignatureReader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "core/BinaryReader.h"
#include "core/Stream.h"
#include "package/PeImage.h"
#include "signing/Der.h"
#include "signing/SignatureCrypto.h"

namespace {

constexpr std::uint16_t CertificateTypePkcs7 = 2; // WIN_CERT_TYPE_PKCS_SIGNED_DATA

// Object identifiers as their DER contents.
struct TOid {
    const char *Bytes;
    std::size_t Size;
    bool Is(const TDerElement &oid) const
    {
        return oid.Tag == DerTag::Oid && oid.Size == Size && std::memcmp(oid.Content, Bytes, Size) == 0;
    }
};
#define OID(bytes) TOid{bytes, sizeof bytes - 1}
const TOid SignedDataOid = OID("\x2A\x86\x48\x86\xF7\x0D\x01\x07\x02");            // 1.2.840.113549.1.7.2
const TOid IndirectDataOid = OID("\x2B\x06\x01\x04\x01\x82\x37\x02\x01\x04");      // 1.3.6.1.4.1.311.2.1.4
const TOid MessageDigestOid = OID("\x2A\x86\x48\x86\xF7\x0D\x01\x09\x04");         // 1.2.840.113549.1.9.4
const std::pair<TOid, THashAlgorithm> HashOids[] = {
    {OID("\x2B\x0E\x03\x02\x1A"), haSha1},                                         // 1.3.14.3.2.26
    {OID("\x60\x86\x48\x01\x65\x03\x04\x02\x01"), haSha256},                       // 2.16.840.1.101.3.4.2.1
    {OID("\x60\x86\x48\x01\x65\x03\x04\x02\x02"), haSha384},
    {OID("\x60\x86\x48\x01\x65\x03\x04\x02\x03"), haSha512},
};
#undef OID

// The hash an AlgorithmIdentifier names.
std::optional<THashAlgorithm> HashNamed(const TDerElement &algorithmIdentifier)
{
    TDerReader reader(algorithmIdentifier);
    TDerElement oid;
    if (algorithmIdentifier.Tag == DerTag::Sequence && reader.Next(DerTag::Oid, oid))
        for (const auto &[known, algorithm] : HashOids)
            if (known.Is(oid))
                return algorithm;
    return std::nullopt;
}

std::vector<std::uint8_t> HashOf(THashAlgorithm algorithm, const std::uint8_t *data, std::size_t size)
{
    THash hash(algorithm);
    hash.Update(data, size);
    return hash.Finish();
}

bool SameBytes(const std::vector<std::uint8_t> &bytes, const TDerElement &octets)
{
    return octets.Size == bytes.size() && std::memcmp(octets.Content, bytes.data(), bytes.size()) == 0;
}

// The parts of an Authenticode signature that are checked.
struct TAuthenticode {
    TDerElement Content;        // SpcIndirectDataContent, whole
    THashAlgorithm FileHash;    // of the file's digest
    TDerElement FileDigest;     // the signed one
    THashAlgorithm SignerHash;  // of the signed attributes' message digest
    TDerElement MessageDigest;  // the attribute's value
};

// ContentInfo { signedData, [0] SignedData { version, digestAlgorithms, ContentInfo
// { SpcIndirectDataContent { data, DigestInfo } }, [0] certificates, [1] crls, SignerInfos } }.
bool ReadAuthenticode(const std::uint8_t *der, std::size_t size, TAuthenticode &a)
{
    TDerElement contentInfo, type, explicitSigned, signedData, e, algorithm;
    TDerReader top(der, size);
    if (!top.Next(DerTag::Sequence, contentInfo))
        return false;
    TDerReader info(contentInfo);
    if (!info.Next(DerTag::Oid, type) || !SignedDataOid.Is(type) || !info.Next(DerTag::ContextZero, explicitSigned))
        return false;
    TDerReader outer(explicitSigned);
    if (!outer.Next(DerTag::Sequence, signedData))
        return false;
    TDerReader sd(signedData);
    TDerElement innerInfo, innerExplicit;
    if (!sd.Next(DerTag::Integer, e) || !sd.Next(DerTag::Set, e) || !sd.Next(DerTag::Sequence, innerInfo))
        return false;
    TDerReader inner(innerInfo);
    if (!inner.Next(DerTag::Oid, type) || !IndirectDataOid.Is(type) || !inner.Next(DerTag::ContextZero, innerExplicit))
        return false;
    TDerReader indirect(innerExplicit);
    TDerElement digestInfo;
    if (!indirect.Next(DerTag::Sequence, a.Content))
        return false;
    TDerReader content(a.Content);
    if (!content.Next(DerTag::Sequence, e) || !content.Next(DerTag::Sequence, digestInfo))
        return false;
    TDerReader digest(digestInfo);
    std::optional<THashAlgorithm> fileHash;
    if (!digest.Next(DerTag::Sequence, algorithm) || !(fileHash = HashNamed(algorithm)) ||
        !digest.Next(DerTag::OctetString, a.FileDigest))
        return false;
    a.FileHash = *fileHash;

    while (sd.Peek(e) && (e.Tag == DerTag::ContextZero || e.Tag == DerTag::ContextOne))
        sd.Next(e);
    TDerElement signerInfos, signerInfo, attributes;
    if (!sd.Next(DerTag::Set, signerInfos))
        return false;
    TDerReader signers(signerInfos);
    if (!signers.Next(DerTag::Sequence, signerInfo) || !signers.AtEnd())
        return false; // Authenticode has exactly one signer
    TDerReader si(signerInfo);
    std::optional<THashAlgorithm> signerHash;
    if (!si.Next(DerTag::Integer, e) || !si.Next(DerTag::Sequence, e) || !si.Next(DerTag::Sequence, algorithm) ||
        !(signerHash = HashNamed(algorithm)) || !si.Next(DerTag::ImplicitSetZero, attributes))
        return false;
    a.SignerHash = *signerHash;
    for (TDerReader list(attributes); !list.AtEnd();) {
        TDerElement attribute, oid, values;
        if (!list.Next(DerTag::Sequence, attribute))
            return false;
        TDerReader reader(attribute);
        if (reader.Next(DerTag::Oid, oid) && MessageDigestOid.Is(oid) && reader.Next(DerTag::Set, values))
            return TDerReader(values).Next(DerTag::OctetString, a.MessageDigest);
    }
    return false;
}

// The file's Authenticode digest: every byte in front of the certificate table but the checksum
// and the directory entry that names the table.
std::vector<std::uint8_t> FileDigest(TStream &file, const TCertificateTable &table, THashAlgorithm algorithm)
{
    std::uint8_t lfanew[4];
    file.Seek(0x3C);
    file.ReadExact(lfanew, sizeof lfanew, "e_lfanew");
    const std::uint64_t checksum = TBinaryReader(lfanew, 4).ReadU32("e_lfanew") + 24 + 64;
    const std::pair<std::uint64_t, std::uint64_t> ranges[] = {
        {0, checksum}, {checksum + 4, table.EntryOffset}, {table.EntryOffset + 8, table.Offset}};
    THash hash(algorithm);
    std::vector<std::uint8_t> buffer(64 * 1024);
    for (auto [from, to] : ranges) {
        file.Seek(from);
        while (from < to) {
            const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(to - from, buffer.size()));
            file.ReadExact(buffer.data(), piece, "signed bytes");
            hash.Update(buffer.data(), piece);
            from += piece;
        }
    }
    return hash.Finish();
}

std::string SignatureProblem(TStream &file, const TCertificateTable &table, const std::uint8_t *der, std::size_t size)
{
    if (table.Offset + table.Size != file.Size())
        return "bytes follow the certificate table, where Windows allows none";
    TAuthenticode a;
    if (!ReadAuthenticode(der, size, a))
        return "the certificate table holds no Authenticode signature that can be read";
    if (table.EntryOffset + 8 > table.Offset)
        return "the certificate table lies inside the headers";
    if (!SameBytes(FileDigest(file, table, a.FileHash), a.FileDigest))
        return "the file was changed after it was signed: its digest is not the signed one";
    // The attributes sign the content's value, its tag and length left out.
    if (!SameBytes(HashOf(a.SignerHash, a.Content.Content, a.Content.Size), a.MessageDigest))
        return "the signed attributes are not of the signed digest";
    if (!SignerSignatureHolds(der, size, a.Content.Content, a.Content.Size))
        return "the signature over the signed attributes does not hold with the signer's certificate";
    return {};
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
    // The first entry of the table: a WIN_CERTIFICATE holding the PKCS#7 signed data, which
    // signing tools pad to 8 bytes.
    TDerElement der;
    if (bytes.size() >= 8) {
        TBinaryReader reader(bytes.data(), bytes.size(), "certificate table");
        const std::uint32_t length = reader.ReadU32("dwLength");
        reader.ReadU16("wRevision");
        if (reader.ReadU16("wCertificateType") == CertificateTypePkcs7 && length >= 8 && length <= bytes.size())
            TDerReader(bytes.data() + 8, length - 8).Peek(der);
    }
    if (!der.Start) {
        signature.Problem = "the certificate table holds no PKCS#7 signature";
        return signature;
    }
    ReadSignerNames(der.Start, der.WholeSize, signature.Subject, signature.Issuer);
    try {
        signature.Problem = SignatureProblem(file, table, der.Start, der.WholeSize);
    } catch (const std::exception &e) {
        signature.Problem = e.what();
    }
    return signature;
}
