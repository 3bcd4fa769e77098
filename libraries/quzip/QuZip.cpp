// quzip.dll: decodes the chunks of a compression-mode-2 package.
//
// A chunk's payload is one .xz stream (or several concatenated, with optional stream padding);
// any preset and any integrity check that liblzma knows are accepted. The decoded bytes are
// handed back in a block from the process heap, which the program frees with HeapFree: the
// heap is the one allocator a library and its host are sure to share.

#include <windows.h>

#include <lzma.h>

#include <cstdint>

namespace {

// Enough for any preset up to 9e (a 64 MiB dictionary) with room to spare, and small enough
// that a forged header cannot make a 32-bit setup exhaust its address space.
constexpr std::uint64_t DecoderMemoryLimit = 256u << 20;

constexpr DWORD FirstBlockSize = 64u << 10;
constexpr DWORD MaxOutputSize = 0xFFFFFFFFu; // the length is handed back as a DWORD

// A growing output block on the process heap, released unless handed over.
class THeapBlock {
public:
    ~THeapBlock()
    {
        if (Data)
            HeapFree(GetProcessHeap(), 0, Data);
    }

    bool Reserve(DWORD size)
    {
        void *block = Data ? HeapReAlloc(GetProcessHeap(), 0, Data, size) : HeapAlloc(GetProcessHeap(), 0, size);
        if (!block)
            return false;
        Data = static_cast<std::uint8_t *>(block);
        Capacity = size;
        return true;
    }

    // Doubles the block, up to what a DWORD can count.
    bool Grow()
    {
        if (Capacity == MaxOutputSize)
            return false;
        DWORD size = Capacity > MaxOutputSize / 2 ? MaxOutputSize : Capacity * 2;
        return Reserve(size);
    }

    // Trims the block to the decoded size and gives it up. A block of zero bytes is still a
    // real block, so that success always hands back something to free.
    void *Release(DWORD size)
    {
        if (size < Capacity) {
            if (void *trimmed = HeapReAlloc(GetProcessHeap(), 0, Data, size ? size : 1))
                Data = static_cast<std::uint8_t *>(trimmed);
        }
        void *result = Data;
        Data = nullptr;
        Capacity = 0;
        return result;
    }

    std::uint8_t *Data = nullptr;
    DWORD Capacity = 0;
};

class TDecoder {
public:
    ~TDecoder() { lzma_end(&Stream); }
    lzma_stream Stream = LZMA_STREAM_INIT;
};

bool Decode(const std::uint8_t *input, DWORD inputLength, void **output, DWORD *outputLength)
{
    TDecoder decoder;
    if (lzma_stream_decoder(&decoder.Stream, DecoderMemoryLimit, LZMA_CONCATENATED) != LZMA_OK)
        return false;

    THeapBlock block;
    DWORD firstSize = inputLength < FirstBlockSize / 4 ? FirstBlockSize : inputLength;
    if (!block.Reserve(firstSize))
        return false;

    lzma_stream &stream = decoder.Stream;
    stream.next_in = input;
    stream.avail_in = inputLength;
    stream.next_out = block.Data;
    stream.avail_out = block.Capacity;
    for (;;) {
        lzma_ret result = lzma_code(&stream, LZMA_FINISH);
        if (result == LZMA_STREAM_END)
            break;
        if (result != LZMA_OK)
            return false; // corrupt, truncated, over the memory limit, or not .xz at all
        if (stream.avail_out == 0) {
            DWORD done = block.Capacity;
            if (!block.Grow())
                return false;
            stream.next_out = block.Data + done;
            stream.avail_out = block.Capacity - done;
        }
    }
    DWORD size = static_cast<DWORD>(stream.total_out);
    *output = block.Release(size);
    *outputLength = size;
    return true;
}

} // namespace

// codecLibraryPath names the 7-Zip codec library the package also carries; this format needs
// no outside codec, so it goes unused.
extern "C" __declspec(dllexport) BOOL __stdcall unQuZipBuff(const void *input, DWORD inputLength, void **output,
                                                           DWORD *outputLength, const char *codecLibraryPath)
{
    (void)codecLibraryPath;
    if (!output || !outputLength)
        return FALSE;
    *output = nullptr;
    *outputLength = 0;
    if (!input && inputLength != 0)
        return FALSE;
    return Decode(static_cast<const std::uint8_t *>(input), inputLength, output, outputLength) ? TRUE : FALSE;
}
