#include "signing/Signing.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "coding/PeResources.h"
#include "core/Errors.h"
#include "host/ChildProcess.h"
#include "host/FileStream.h"
#include "host/HostFiles.h"
#include "writing/PackageWriter.h"

namespace {

std::string FileText(const std::string &path, const char *what)
{
    std::FILE *file = OpenFile(path, "rb");
    if (!file)
        throw EFileError(path + ": the " + what + " cannot be read (" + std::strerror(errno) + ")");
    std::fclose(file);
    std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string ReadPassword(const TSigningOptions &o)
{
    if (!o.PasswordFile.empty() && !o.PasswordVariable.empty())
        throw EError("signing: name the password's file or its environment variable, not both");
    if (!o.PasswordFile.empty()) {
        std::string text = FileText(o.PasswordFile, "password file");
        return text.substr(0, text.find_first_of("\r\n"));
    }
    if (!o.PasswordVariable.empty()) {
        std::string value;
        if (!EnvironmentVariable(o.PasswordVariable, value))
            throw EError("signing: the environment variable " + o.PasswordVariable +
                         ", which should hold the password, is not set");
        return value;
    }
    return {};
}

// The tool's last lines: its reason, without the noise before it.
std::string Reason(const std::string &output)
{
    std::string text = output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.size() > 600)
        text = "..." + text.substr(text.size() - 600);
    return text.empty() ? "no message" : text;
}

} // namespace

TSigner::TSigner(const TSigningOptions &o)
{
    Arguments = {o.Tool, "sign", "-h", "sha256"};
    const std::string certificate = FileText(o.Certificate, "signing certificate");
    if (certificate.find("-----BEGIN") != std::string::npos) {
        std::string key = o.Key;
        if (key.empty() && certificate.find("PRIVATE KEY-----") == std::string::npos)
            throw EError(o.Certificate + ": holds no private key; name the key's file as well");
        if (key.empty())
            key = o.Certificate;
        else
            FileText(key, "private key");
        Arguments.insert(Arguments.end(), {"-certs", o.Certificate, "-key", key});
    } else {
        if (!o.Key.empty())
            throw EError(o.Certificate + ": a PKCS#12 file holds its own key; name no key file beside it");
        Arguments.insert(Arguments.end(), {"-pkcs12", o.Certificate});
    }
    Password = ReadPassword(o);
    if (!o.Description.empty())
        Arguments.insert(Arguments.end(), {"-n", o.Description});
    if (!o.Url.empty())
        Arguments.insert(Arguments.end(), {"-i", o.Url});
    if (!o.TimestampUrl.empty())
        Arguments.insert(Arguments.end(), {"-ts", o.TimestampUrl});
}

void TSigner::SignFile(const std::string &path) const
{
    const std::string signedPath = path + ".signed";
    std::vector<std::string> arguments = Arguments;
    std::optional<TSecretFile> password;
    if (!Password.empty()) {
        password.emplace(Password);
        arguments.insert(arguments.end(), {"-readpass", password->Path()});
    }
    arguments.insert(arguments.end(), {"-in", path, "-out", signedPath});
    RemoveFileQuietly(signedPath);
    TChildResult run;
    try {
        run = RunChild(arguments, password ? password->Input() : std::string());
    } catch (const EError &e) {
#ifdef _WIN32
        throw EError(std::string(e.what()) + "; signing needs osslsigncode.exe beside mkpackage.exe or on PATH");
#else
        throw EError(std::string(e.what()) + "; signing needs it installed (Debian: apt-get install osslsigncode)");
#endif
    }
    if (run.ExitCode != 0) {
        RemoveFileQuietly(signedPath);
        throw EError(path + ": " + Arguments[0] + " could not sign it: " + Reason(run.Output));
    }
    const std::string failed = MoveOver(signedPath, path);
    if (!failed.empty())
        throw EFileError(path + ": the signed file cannot take its place (" + failed + ")");
}

std::vector<std::uint8_t> TSigner::SignImage(const std::vector<std::uint8_t> &image, const std::string &scratch) const
{
    try {
        WriteWholeFile(scratch, image);
        SignFile(scratch);
        std::vector<std::uint8_t> signedImage = ReadWholeFile(scratch);
        RemoveFileQuietly(scratch);
        return signedImage;
    } catch (...) {
        RemoveFileQuietly(scratch);
        throw;
    }
}

std::vector<std::string> SignBlobItems(const TSigner &signer, TBlobItems &items, const std::string &scratch)
{
    std::vector<std::string> warnings;
    const std::pair<const char *, std::vector<std::uint8_t> *> all[] = {
        {"QuZip library", &items.QuZip},
        {"codec library", &items.Codec},
        {"player library", &items.Player},
        {"uninstaller", &items.Uninstaller}};
    for (const auto &[what, image] : all) {
        if (image->empty())
            continue;
        TByteViewStream stream(image->data(), image->size(), what);
        if (!IsPeImage(stream)) {
            warnings.push_back(std::string("the ") + what + " is not a Windows executable: it is carried unsigned");
            continue;
        }
        *image = signer.SignImage(*image, scratch);
    }
    return warnings;
}
