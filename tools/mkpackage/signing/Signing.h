#pragma once
// Signing what a package ships (the setup program, and the uninstaller and helper libraries it
// carries) with Authenticode, SHA-256, through osslsigncode.

#include <cstdint>
#include <string>
#include <vector>

struct TSigningOptions {
    std::string Certificate;      // PEM certificates, or a PKCS#12 file holding certificate and key
    std::string Key;              // PEM private key; empty when Certificate holds it
    std::string PasswordFile;     // its first line is the password of the key or the PKCS#12 file
    std::string PasswordVariable; // or the environment variable that holds the password
    std::string Description;      // the program's name, shown by Windows' prompts
    std::string Url;              // the publisher's web page
    std::string TimestampUrl;     // an RFC 3161 time-stamp server, so that the signature outlives the certificate
    std::string Tool = "osslsigncode";

    bool Enabled() const { return !Certificate.empty(); }
};

// Signs files with one certificate. The constructor checks the certificate, key and password
// sources; every failure raises EError naming the file and, for the tool, its own message.
class TSigner {
public:
    explicit TSigner(const TSigningOptions &options);

    // Signs the Windows executable at path in place.
    void SignFile(const std::string &path) const;
    // Signs an executable image held in memory, through a scratch file next to `scratch`.
    std::vector<std::uint8_t> SignImage(const std::vector<std::uint8_t> &image, const std::string &scratch) const;

private:
    std::vector<std::string> Arguments;
    std::string Password; // handed to the tool as a TSecretFile, never on its command line
};

struct TBlobItems;

// Signs each item of the bootstrap blob that is a Windows executable (the uninstaller, the
// libraries the setup writes to TEMP and loads) before it is packed; `scratch` is a file name
// to use meanwhile. Returns warnings for items that are not executables and stay unsigned.
std::vector<std::string> SignBlobItems(const TSigner &signer, TBlobItems &items, const std::string &scratch);
