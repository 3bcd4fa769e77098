#pragma once
// TZipDLL: the program's bridge to the helper libraries that a package carries: the QuZip
// library that decodes compression-mode-2 chunks, and the player library of the background
// music. Exports are looked up by name at every call, so a bridge never holds a stale address.

#include <cstdint>

#include "core/AnsiString.h"
#include "core/Stream.h"
#include "platform/Library.h"

class TZipDLL {
public:
    TZipDLL() = default;
    // Stops the music and unloads the player, then unloads the QuZip library.
    ~TZipDLL();
    TZipDLL(const TZipDLL &) = delete;
    TZipDLL &operator=(const TZipDLL &) = delete;

    // A library that fails to load is not an error here: the music simply stays silent, and
    // UnpackBuffer reports the failure when a chunk needs the decoder.
    void LoadCodec(const AnsiString &path);
    void LoadPlayer(const AnsiString &path);

    // Decodes one chunk payload and appends the decoded bytes to output; returns their count.
    // Raises EDecompressionError, having written nothing, when the QuZip library is not loaded,
    // lacks its export or rejects the payload. codecLibraryPath is handed on to the library.
    std::uint64_t UnpackBuffer(const void *input, std::uint32_t length, TStream &output,
                               const AnsiString &codecLibraryPath = AnsiString());

    // The music calls do nothing while no player is loaded or it lacks the export.
    void StartPlay(const AnsiString &musicPath);
    void StopPlay();
    void Resume();

    const AnsiString &GetQuZipLibraryPath() const { return QuZipLibraryPath; }
    const AnsiString &GetPlayerLibraryPath() const { return PlayerLibraryPath; }

private:
    static void __stdcall PlayerCallback(void *user);

    TLibrary QuZipLibrary;
    TLibrary PlayerLibrary;
    AnsiString PlayerLibraryPath;
    AnsiString QuZipLibraryPath;
};
