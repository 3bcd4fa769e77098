#include "signing/SignatureCrypto.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <windows.h>

#include <wincrypt.h>

#include "core/Errors.h"
#include "host/HostFiles.h"

namespace {

constexpr DWORD Encoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

struct TCloseMessage {
    void operator()(void *message) const { CryptMsgClose(message); }
};
struct TCloseStore {
    void operator()(void *store) const { CertCloseStore(store, 0); }
};
struct TFreeCertificate {
    void operator()(const CERT_CONTEXT *certificate) const { CertFreeCertificateContext(certificate); }
};
struct TLocalFree {
    void operator()(void *memory) const { LocalFree(memory); }
};

// The attributes a publisher's certificate names, by the short names the Linux build prints
// (OpenSSL's). Another attribute shows as its number and its encoded value, "1.2.3=#0C03...".
struct TAttributeName {
    const char *Oid, *Name;
};
constexpr TAttributeName AttributeNames[] = {
    {"2.5.4.3", "CN"},
    {"2.5.4.4", "SN"},
    {"2.5.4.5", "serialNumber"},
    {"2.5.4.6", "C"},
    {"2.5.4.7", "L"},
    {"2.5.4.8", "ST"},
    {"2.5.4.9", "street"},
    {"2.5.4.10", "O"},
    {"2.5.4.11", "OU"},
    {"2.5.4.12", "title"},
    {"2.5.4.13", "description"},
    {"2.5.4.15", "businessCategory"},
    {"2.5.4.17", "postalCode"},
    {"2.5.4.41", "name"},
    {"2.5.4.42", "GN"},
    {"2.5.4.43", "initials"},
    {"2.5.4.44", "generationQualifier"},
    {"2.5.4.46", "dnQualifier"},
    {"2.5.4.65", "pseudonym"},
    {"2.5.4.97", "organizationIdentifier"},
    {"1.2.840.113549.1.9.1", "emailAddress"},
    {"1.2.840.113549.1.9.2", "unstructuredName"},
    {"0.9.2342.19200300.100.1.1", "UID"},
    {"0.9.2342.19200300.100.1.25", "DC"},
    {"1.3.6.1.4.1.311.60.2.1.1", "jurisdictionL"},
    {"1.3.6.1.4.1.311.60.2.1.2", "jurisdictionST"},
    {"1.3.6.1.4.1.311.60.2.1.3", "jurisdictionC"},
};

const char *AttributeName(const char *oid)
{
    for (const TAttributeName &known : AttributeNames)
        if (std::strcmp(known.Oid, oid) == 0)
            return known.Name;
    return nullptr;
}

// The string types printed as text; any other value is shown encoded.
bool IsText(DWORD type)
{
    switch (type) {
    case CERT_RDN_NUMERIC_STRING:
    case CERT_RDN_PRINTABLE_STRING:
    case CERT_RDN_TELETEX_STRING:
    case CERT_RDN_IA5_STRING:
    case CERT_RDN_VISIBLE_STRING:
    case CERT_RDN_UNIVERSAL_STRING:
    case CERT_RDN_BMP_STRING:
    case CERT_RDN_UTF8_STRING:
        return true;
    default:
        return false;
    }
}

void AppendUtf8(std::string &text, char32_t c)
{
    if (c < 0x800) {
        text += static_cast<char>(0xC0 | c >> 6);
    } else {
        if (c < 0x10000) {
            text += static_cast<char>(0xE0 | c >> 12);
        } else {
            text += static_cast<char>(0xF0 | c >> 18);
            text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        }
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    }
    text += static_cast<char>(0x80 | (c & 0x3F));
}

// A value escaped as RFC 2253 asks: a backslash before , + " \ < > ; before a leading '#' and
// before a leading or trailing space; control characters as \XX.
void AppendText(std::string &text, const wchar_t *value, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        char32_t c = value[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && value[i + 1] >= 0xDC00 && value[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (value[++i] - 0xDC00);
        const bool last = i + 1 == length, first = i == 0 && !last;
        if (c >= 0x80) {
            AppendUtf8(text, c);
        } else if (c < 0x20 || c == 0x7F) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "\\%02X", static_cast<unsigned>(c));
            text += hex;
        } else {
            if (std::strchr(",+\"\\<>;", static_cast<int>(c)) || (c == '#' && first) || (c == ' ' && (first || last)))
                text += '\\';
            text += static_cast<char>(c);
        }
    }
}

// '#' and the value's DER encoding in hex.
void AppendEncoded(std::string &text, CERT_NAME_VALUE &value)
{
    BYTE *der = nullptr;
    DWORD size = 0;
    text += '#';
    if (!CryptEncodeObjectEx(Encoding, X509_UNICODE_NAME_VALUE, &value, CRYPT_ENCODE_ALLOC_FLAG, nullptr, &der, &size))
        return;
    std::unique_ptr<BYTE, TLocalFree> owner(der);
    static const char digits[] = "0123456789ABCDEF";
    for (DWORD i = 0; i < size; ++i) {
        text += digits[der[i] >> 4];
        text += digits[der[i] & 0xF];
    }
}

std::string NameText(const CERT_NAME_BLOB &name)
{
    CERT_NAME_INFO *info = nullptr;
    DWORD size = 0;
    if (!CryptDecodeObjectEx(Encoding, X509_UNICODE_NAME, name.pbData, name.cbData, CRYPT_DECODE_ALLOC_FLAG, nullptr,
                             &info, &size))
        return {};
    std::unique_ptr<CERT_NAME_INFO, TLocalFree> owner(info);
    std::string text;
    for (DWORD r = 0; r < info->cRDN; ++r)
        for (DWORD a = 0; a < info->rgRDN[r].cRDNAttr; ++a) {
            const CERT_RDN_ATTR &attribute = info->rgRDN[r].rgRDNAttr[a];
            if (r || a)
                text += a ? '+' : ',';
            const char *known = AttributeName(attribute.pszObjId);
            text += known ? known : attribute.pszObjId;
            text += '=';
            CERT_NAME_VALUE value = {attribute.dwValueType, attribute.Value};
            const wchar_t *characters = reinterpret_cast<const wchar_t *>(value.Value.pbData);
            std::size_t length = value.Value.cbData / sizeof(wchar_t);
            // Wine counts the terminating zero of some strings in their length.
            if (IsText(value.dwValueType) && length && characters[length - 1] == L'\0')
                value.Value.cbData = static_cast<DWORD>(--length * sizeof(wchar_t));
            if (known && IsText(value.dwValueType))
                AppendText(text, characters, length);
            else
                AppendEncoded(text, value);
        }
    return text;
}

using TMessage = std::unique_ptr<void, TCloseMessage>;
using TCertificate = std::unique_ptr<const CERT_CONTEXT, TFreeCertificate>;

TMessage SignedMessage(const std::uint8_t *der, std::size_t size)
{
    TMessage message(CryptMsgOpenToDecode(Encoding, 0, 0, 0, nullptr, nullptr));
    DWORD type = 0, length = sizeof type;
    if (!message || !CryptMsgUpdate(message.get(), der, static_cast<DWORD>(size), TRUE) ||
        !CryptMsgGetParam(message.get(), CMSG_TYPE_PARAM, 0, &type, &length) || type != CMSG_SIGNED)
        message.reset();
    return message;
}

// The first signer's certificate: the signer names it by issuer and serial number, the message
// carries it.
TCertificate SignerCertificate(void *message)
{
    DWORD length = 0;
    if (!CryptMsgGetParam(message, CMSG_SIGNER_CERT_INFO_PARAM, 0, nullptr, &length))
        return nullptr;
    std::vector<BYTE> signer(length);
    if (!CryptMsgGetParam(message, CMSG_SIGNER_CERT_INFO_PARAM, 0, signer.data(), &length))
        return nullptr;
    std::unique_ptr<void, TCloseStore> store(CertOpenStore(CERT_STORE_PROV_MSG, Encoding, 0, 0, message));
    if (!store)
        return nullptr;
    return TCertificate(
        CertGetSubjectCertificateFromStore(store.get(), Encoding, reinterpret_cast<CERT_INFO *>(signer.data())));
}

} // namespace

struct THash::TImpl {
    HCRYPTPROV Provider = 0;
    HCRYPTHASH Hash = 0;
    ~TImpl()
    {
        if (Hash)
            CryptDestroyHash(Hash);
        if (Provider)
            CryptReleaseContext(Provider, 0);
    }
};

THash::THash(THashAlgorithm algorithm) : Impl(new TImpl)
{
    // The SHA-2 hashes are in the RSA and AES provider type, which Windows XP SP3 has (the
    // headers at the XP level do not name them: CALG_SHA_256, _384, _512).
    static const ALG_ID algorithms[] = {CALG_SHA1, ALG_CLASS_HASH | ALG_TYPE_ANY | 12, ALG_CLASS_HASH | ALG_TYPE_ANY | 13,
                                        ALG_CLASS_HASH | ALG_TYPE_ANY | 14};
    if (!CryptAcquireContextW(&Impl->Provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) ||
        !CryptCreateHash(Impl->Provider, algorithms[algorithm], 0, 0, &Impl->Hash))
        throw EError("the system cannot make a hash (" + SystemReason(GetLastError()) + ")");
}

THash::~THash() = default;

void THash::Update(const void *data, std::size_t size)
{
    // CryptHashData takes a DWORD of bytes at a time.
    const BYTE *bytes = static_cast<const BYTE *>(data);
    for (std::size_t done = 0; done < size;) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        CryptHashData(Impl->Hash, bytes + done, piece, 0);
        done += piece;
    }
}

std::vector<std::uint8_t> THash::Finish()
{
    DWORD size = 0, length = sizeof size;
    CryptGetHashParam(Impl->Hash, HP_HASHSIZE, reinterpret_cast<BYTE *>(&size), &length, 0);
    std::vector<std::uint8_t> digest(size);
    CryptGetHashParam(Impl->Hash, HP_HASHVAL, digest.data(), &size, 0);
    digest.resize(size);
    return digest;
}

bool SignerSignatureHolds(const std::uint8_t *der, std::size_t size, const std::uint8_t *, std::size_t)
{
    // The message holds the content; the system checks the signer's message digest of it too.
    TMessage message = SignedMessage(der, size);
    TCertificate certificate = message ? SignerCertificate(message.get()) : nullptr;
    return certificate && CryptMsgControl(message.get(), 0, CMSG_CTRL_VERIFY_SIGNATURE, certificate->pCertInfo);
}

bool ReadSignerNames(const std::uint8_t *der, std::size_t size, std::string &subject, std::string &issuer)
{
    TMessage message = SignedMessage(der, size);
    TCertificate certificate = message ? SignerCertificate(message.get()) : nullptr;
    if (!certificate)
        return false;
    subject = NameText(certificate->pCertInfo->Subject);
    issuer = NameText(certificate->pCertInfo->Issuer);
    return true;
}
