#include "package/ZipDLL.h"

#include <memory>
#include <string>

#include "core/Errors.h"
#include "platform/SystemError.h"

namespace {

typedef int(__stdcall *TUnQuZipBuff)(const void *input, std::uint32_t inputLength, void **output,
                                     std::uint32_t *outputLength, const char *codecLibraryPath);
typedef void(__stdcall *TPlayCallback)(void *user);
typedef int(__stdcall *TStartPlay)(const char *musicPath, TPlayCallback callback, void *user);
typedef void(__stdcall *TPlayerCall)();

struct THeapBufferFree {
    void operator()(void *buffer) const { FreeProcessHeapBuffer(buffer); }
};

template <typename F> F Export(const TLibrary &library, const char *name)
{
    return reinterpret_cast<F>(library.GetProc(name));
}

} // namespace

TZipDLL::~TZipDLL()
{
    if (PlayerLibrary.Loaded()) {
        StopPlay(); // the player's window must be gone before its code is
        PlayerLibrary.Unload();
    }
    QuZipLibrary.Unload();
}

void TZipDLL::LoadCodec(const AnsiString &path)
{
    QuZipLibraryPath = path;
    QuZipLibrary.Load(path);
}

void TZipDLL::LoadPlayer(const AnsiString &path)
{
    if (PlayerLibrary.Loaded())
        StopPlay();
    PlayerLibraryPath = path;
    PlayerLibrary.Load(path);
}

std::uint64_t TZipDLL::UnpackBuffer(const void *input, std::uint32_t length, TStream &output,
                                    const AnsiString &codecLibraryPath)
{
    const AnsiString library = "QuZip library \"" + QuZipLibraryPath + "\"";
    if (!QuZipLibrary.Loaded()) {
        AnsiString reason = QuZipLibrary.LoadErrorCode() ? ": " + SystemErrorText(QuZipLibrary.LoadErrorCode()) : "";
        throw EDecompressionError(library + " is not loaded" + reason);
    }
    auto unpack = Export<TUnQuZipBuff>(QuZipLibrary, "unQuZipBuff");
    if (!unpack)
        throw EDecompressionError(library + " has no export unQuZipBuff");

    void *decoded = nullptr;
    std::uint32_t decodedLength = 0;
    int ok = unpack(input, length, &decoded, &decodedLength, codecLibraryPath.c_str());
    std::unique_ptr<void, THeapBufferFree> owner(decoded);
    // Writing whatever a failed call left behind would put stale bytes into an installed file.
    if (!ok)
        throw EDecompressionError(library + " could not decode a chunk of " + std::to_string(length) + " bytes");
    if (decodedLength && !decoded)
        throw EDecompressionError(library + " returned no buffer for " + std::to_string(decodedLength) + " bytes");
    if (decodedLength)
        output.Write(decoded, decodedLength);
    return decodedLength;
}

void TZipDLL::StartPlay(const AnsiString &musicPath)
{
    if (auto start = Export<TStartPlay>(PlayerLibrary, "StartPlay"))
        start(musicPath.c_str(), &TZipDLL::PlayerCallback, this); // silence is the only failure mode of music
}

void TZipDLL::StopPlay()
{
    if (auto stop = Export<TPlayerCall>(PlayerLibrary, "StopPlay"))
        stop();
}

void TZipDLL::Resume()
{
    if (auto resume = Export<TPlayerCall>(PlayerLibrary, "Resume"))
        resume();
}

// The player reports the end of the tune here; playing it again makes the music loop.
void __stdcall TZipDLL::PlayerCallback(void *user) { static_cast<TZipDLL *>(user)->Resume(); }
