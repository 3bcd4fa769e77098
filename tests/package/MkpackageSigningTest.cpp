// mkpackage build --sign, as a publisher runs it with a test certificate made here: every
// carrier signed, accepted by osslsigncode's verification, read as before; the setup program's
// signer and that of each executable it carries reported by inspect; secrets kept off the
// command line and out of the project file.

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "MkpackageRun.h"
#include "PeFixture.h"

namespace {

using Json = nlohmann::json;

const std::string Subject = "CN=Setupkit Test Publisher,O=Setupkit";

class MkpackageSigning : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Keys = new TTempFolder;
        // A self-signed certificate, its key in PEM with a password, and both in a PKCS#12 file.
        const std::string k = Keys->Path;
        ASSERT_EQ(std::system(("cd '" + k + "' && printf 'pem secret\\n' >pem.pass && "
                               "openssl req -x509 -newkey rsa:2048 -keyout key.pem -out cert.pem -days 30 "
                               "-subj '/CN=Setupkit Test Publisher/O=Setupkit' -passout pass:'pem secret' "
                               ">/dev/null 2>&1 && "
                               "openssl pkcs12 -export -in cert.pem -inkey key.pem -passin pass:'pem secret' "
                               "-out publisher.p12 -passout pass:p12secret >/dev/null 2>&1")
                                  .c_str()),
                  0);
    }
    static void TearDownTestSuite() { delete Keys; }

    void SetUp() override
    {
        std::system(("mkdir -p '" + (F / "dist") + "' '" + (F / "project") + "'").c_str());
        for (const char *program : {"setup.exe", "quzip.dll", "player.dll", "uninstall.exe"})
            F.Write(std::string("dist/") + program, MakePeFixture());
        F.Write("project/app.txt", SampleBytes(30000));
        Project("");
    }

    void Project(const std::string &sign)
    {
        F.Write("project/p.json", R"({"product_code": "0c3a5a2e-1111-4222-8333-944445555666",
            "build": {"dist": "../dist")" + sign + R"(},
            "files": [{"source": "app.txt", "target": "操作系统\\默认安装文件夹"}]})");
    }

    TRun Build(const std::string &output, const std::string &options, const std::string &prefix = "")
    {
        return RunMkpackage(F, "build '" + (F / "project/p.json") + "' -o '" + (F / output) + "' " + options, prefix);
    }

    Json Inspect(const std::string &path)
    {
        TRun run = RunMkpackage(F, "inspect '" + (F / path) + "'");
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        return run.ExitCode == 0 ? Json::parse(run.Output) : Json();
    }

    // osslsigncode's own verification, trusting the test certificate.
    int Verify(const std::string &path)
    {
        return std::system(("osslsigncode verify -CAfile '" + (*Keys / "cert.pem") + "' -in '" + (F / path) +
                            "' >/dev/null 2>&1")
                               .c_str());
    }

    static std::string PemOptions()
    {
        return "--sign '" + (*Keys / "cert.pem") + "' --sign-key '" + (*Keys / "key.pem") +
               "' --sign-password-file '" + (*Keys / "pem.pass") + "'";
    }

    static TTempFolder *Keys;
    TTempFolder F;
};

TTempFolder *MkpackageSigning::Keys = nullptr;

TEST_F(MkpackageSigning, EveryCarrierIsSignedAndReadsAsBefore)
{
    struct TCase {
        const char *Carrier, *Output, *Program;
    };
    for (const TCase &c : {TCase{"appended", "a/setup.exe", "a/setup.exe"},
                           TCase{"resource", "r/setup.exe", "r/setup.exe"},
                           TCase{"side-file", "s", "s/setup.exe"}}) {
        SCOPED_TRACE(c.Carrier);
        const std::string carrier = std::string(" --carrier ") + c.Carrier;
        ASSERT_EQ(Build(std::string("unsigned/") + c.Output, carrier).ExitCode, 0);
        TRun build = Build(c.Output, carrier + " " + PemOptions() + " --sign-description Demo --sign-url "
                                                                     "https://example.com/demo");
        ASSERT_EQ(build.ExitCode, 0) << build.Errors;
        EXPECT_EQ(build.Errors.find("pem secret"), std::string::npos);
        EXPECT_EQ(Verify(c.Program), 0);

        Json before = Inspect(std::string("unsigned/") + c.Program), after = Inspect(c.Program);
        EXPECT_EQ(after["description"], before["description"]);
        EXPECT_EQ(after["carrier"], c.Carrier);
        EXPECT_EQ(before["signature"], Json({{"signed", false}}));
        EXPECT_EQ(after["signature"]["signed"], true);
        EXPECT_EQ(after["signature"]["subject"], Subject);
        EXPECT_EQ(after["signature"]["valid"], true);
        // Each executable it carries was signed before it was packed.
        for (const char *item : {"quzip", "player", "uninstaller"}) {
            EXPECT_EQ(before["item_signers"][item], nullptr) << item;
            EXPECT_EQ(after["item_signers"][item]["subject"], Subject) << item;
            EXPECT_EQ(after["item_signers"][item]["valid"], true) << item;
        }
    }
}

// The publisher's way before --sign: a finished package signed by the tool itself.
TEST_F(MkpackageSigning, APackageSignedAfterwardsReadsAsBefore)
{
    ASSERT_EQ(Build("setup.exe", "").ExitCode, 0);
    ASSERT_EQ(ReadBytes(F / "setup.exe").size() % 8, 0u) << "nothing for the tool to pad";
    ASSERT_EQ(std::system(("cd '" + F.Path + "' && osslsigncode sign -certs '" + (*Keys / "cert.pem") + "' -key '" +
                           (*Keys / "key.pem") + "' -pass 'pem secret' -in setup.exe -out signed.exe >/dev/null")
                              .c_str()),
              0);
    Json before = Inspect("setup.exe"), after = Inspect("signed.exe");
    EXPECT_EQ(after["signature"]["subject"], Subject);
    after.erase("signature");
    before.erase("signature");
    EXPECT_EQ(after, before);
}

// A setup changed after signing, or with a signature that is not the signer's, is reported as
// such: inspect checks the file's digest, the signed attributes and the signature over them.
TEST_F(MkpackageSigning, InspectVerifiesTheSignature)
{
    ASSERT_EQ(Build("setup.exe", PemOptions()).ExitCode, 0);
    const Json signature = Inspect("setup.exe")["signature"];
    ASSERT_EQ(signature["valid"], true) << signature;
    EXPECT_EQ(signature.count("problem"), 0u);
    EXPECT_NE(signature["chain"].get<std::string>().find("not judged"), std::string::npos);

    const std::vector<std::uint8_t> signedBytes = ReadBytes(F / "setup.exe");
    const std::size_t table = signature["certificate_table"]["offset"].get<std::size_t>();
    // The PKCS#7 object after the 8 bytes of WIN_CERTIFICATE: a SEQUENCE with a two-byte length.
    ASSERT_EQ(signedBytes[table + 9], 0x82);
    const std::size_t derEnd = table + 12 + (signedBytes[table + 10] << 8 | signedBytes[table + 11]);
    const std::uint8_t indirectData[] = {0x2B, 0x06, 0x01, 0x04, 0x01, 0x82, 0x37, 0x02, 0x01, 0x04};
    const std::size_t indirect =
        std::search(signedBytes.begin() + table, signedBytes.end(), std::begin(indirectData), std::end(indirectData)) -
        signedBytes.begin();
    ASSERT_LT(indirect + 60, derEnd);
    const struct {
        const char *Change;
        std::size_t At;
        const char *Problem;
    } cases[] = {
        {"one byte inside the package", table / 2, "the file was changed after it was signed"},
        {"the signed digest", indirect + 60, "the signed attributes are not of the signed digest"},
        {"the signature's last bytes", derEnd - 10, "does not hold with the signer's certificate"},
        {"the certificate table's type", table + 6, "the certificate table holds no PKCS#7 signature"},
    };
    for (const auto &c : cases) {
        std::vector<std::uint8_t> changed = signedBytes;
        changed[c.At] ^= 0x01;
        F.Write("changed.exe", changed);
        const Json report = Inspect("changed.exe")["signature"];
        EXPECT_EQ(report["valid"], false) << c.Change;
        EXPECT_NE(report.value("problem", "").find(c.Problem), std::string::npos) << c.Change << ": " << report;
    }
    std::vector<std::uint8_t> extended = signedBytes;
    extended.insert(extended.end(), 8, 0);
    F.Write("extended.exe", extended);
    EXPECT_NE(Inspect("extended.exe")["signature"].value("problem", "").find("bytes follow the certificate table"),
              std::string::npos);
}

TEST_F(MkpackageSigning, APkcs12FileWithItsPasswordInTheEnvironment)
{
    Project(R"(, "sign": {"certificate": ")" + (*Keys / "publisher.p12") +
            R"(", "password_env": "DEMO_SIGN_PASSWORD", "description": "Demo"})");
    TRun build = Build("setup.exe", "", "DEMO_SIGN_PASSWORD=p12secret");
    ASSERT_EQ(build.ExitCode, 0) << build.Errors;
    EXPECT_EQ(Verify("setup.exe"), 0);
    EXPECT_EQ(Inspect("setup.exe")["signature"]["subject"], Subject);

    TRun wrong = Build("wrong.exe", "", "DEMO_SIGN_PASSWORD=guess");
    EXPECT_EQ(wrong.ExitCode, 1);
    EXPECT_NE(wrong.Errors.find("could not sign it"), std::string::npos) << wrong.Errors;
    TRun unset = Build("unset.exe", "");
    EXPECT_EQ(unset.ExitCode, 1);
    EXPECT_NE(unset.Errors.find("DEMO_SIGN_PASSWORD, which should hold the password, is not set"),
              std::string::npos)
        << unset.Errors;
}

TEST_F(MkpackageSigning, SecretsAndImpossibleRequestsAreRefused)
{
    struct TCase {
        const char *Sign, *Options, *Message;
        int ExitCode;
    };
    const TCase cases[] = {
        {R"(, "sign": {"certificate": "c.pem", "password": "x"})", "",
         "build.sign.password: a password does not belong in the project file", 1},
        {"", "--sign-password x", "unknown option --sign-password", 2},
        {"", "--sign-key k.pem", "a signing key or password without a certificate", 2},
        {"", "--carrier raw --sign c.pem", "a raw package stream holds no program to sign", 2},
        {"", "--sign missing.pem", "missing.pem: the signing certificate cannot be read", 1},
    };
    for (const TCase &c : cases) {
        Project(c.Sign);
        TRun run = Build("setup.exe", c.Options);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Message;
        EXPECT_NE(run.Errors.find(c.Message), std::string::npos) << run.Errors;
    }
}

} // namespace
