#pragma once
// Chunks coded on worker threads and handed back in the order they came in. Every chunk is an
// independent stream, so the package is byte for byte what one thread writes; memory stays
// bounded by the fixed number of chunks in flight (two per thread).

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "coding/ChunkCoding.h"
#include "host/Threads.h"

struct TChunk {
    std::vector<std::uint8_t> Input; // Size bytes of it are the chunk
    std::size_t Size = 0;
    std::vector<std::uint8_t> Payload; // the coded form
    std::exception_ptr Error;          // what coding raised, if it failed
    // The writer's own: which file the chunk belongs to, and where in it.
    std::size_t File = 0;
    bool First = false, Last = false;
};

// The number of jobs, at most `jobs`, whose chunks in flight and encoders fit in the memory the
// builder allows itself: less in a 32-bit process, whose address space is 2 GiB. At least 1.
unsigned JobsWithinMemory(unsigned jobs, const TChunkEncoder &encoder, std::size_t chunkSize);

class TChunkPipeline {
public:
    using TSink = std::function<void(TChunk &)>;

    using TStartThread = std::function<std::unique_ptr<TThread>(std::function<void()> body)>;

    // jobs 1 codes each chunk on the calling thread as it is submitted. A worker that cannot be
    // started raises its error once those started before it have ended.
    TChunkPipeline(const TChunkEncoder &encoder, unsigned jobs, std::size_t chunkSize, TSink sink,
                   const TStartThread &startThread = StartThread);
    ~TChunkPipeline();
    TChunkPipeline(const TChunkPipeline &) = delete;
    TChunkPipeline &operator=(const TChunkPipeline &) = delete;

    // The chunk to fill next. Chunks that came in earlier may be handed to the sink first, to
    // free its place.
    TChunk &Claim();
    // Codes the claimed chunk.
    void Submit();
    // Hands every chunk still in flight to the sink.
    void Finish();

    static std::unique_ptr<TThread> StartThread(std::function<void()> body);

private:
    struct TSlot {
        TChunk Chunk;
        TSemaphore Done;
    };
    void Work();
    void DeliverOldest();
    void StopWorkers();

    const TChunkEncoder &Encoder;
    const std::size_t ChunkSize;
    TSink Sink;
    std::vector<std::unique_ptr<TSlot>> Slots;
    std::uint64_t Submitted = 0, Delivered = 0;
    std::atomic<std::uint64_t> Taken{0};
    std::atomic<bool> Stopping{false};
    TSemaphore Queued;
    std::vector<std::unique_ptr<TThread>> Workers;
};
