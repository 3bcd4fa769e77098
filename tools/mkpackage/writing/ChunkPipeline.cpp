#include "writing/ChunkPipeline.h"

#include <algorithm>

namespace {

// What chunks in flight and encoders may take: well inside a 32-bit address space, with room
// left for the reader, the writer and the package's tables.
constexpr std::uint64_t InFlightMemory = sizeof(void *) < 8 ? std::uint64_t(768) << 20 : std::uint64_t(16) << 30;

} // namespace

unsigned JobsWithinMemory(unsigned jobs, const TChunkEncoder &encoder, std::size_t chunkSize)
{
    // Two chunks per job, each with its input and its coded form, and one encoder.
    const std::uint64_t perJob =
        2 * (std::uint64_t(chunkSize) + encoder.PayloadBound(chunkSize)) + encoder.WorkingMemory(chunkSize);
    return static_cast<unsigned>(std::clamp<std::uint64_t>(InFlightMemory / perJob, 1, std::max(jobs, 1u)));
}

std::unique_ptr<TThread> TChunkPipeline::StartThread(std::function<void()> body)
{
    return std::make_unique<TThread>(std::move(body));
}

TChunkPipeline::TChunkPipeline(const TChunkEncoder &encoder, unsigned jobs, std::size_t chunkSize, TSink sink,
                               const TStartThread &startThread)
    : Encoder(encoder), ChunkSize(chunkSize), Sink(std::move(sink))
{
    const unsigned threads = jobs > 1 ? jobs : 0;
    for (unsigned i = 0; i < (threads ? 2 * threads : 1); ++i)
        Slots.push_back(std::make_unique<TSlot>());
    try {
        for (unsigned i = 0; i < threads; ++i)
            Workers.push_back(startThread([this] { Work(); }));
    } catch (...) {
        // No destructor runs for a pipeline that was never made: the workers that did start
        // wait for chunks and must be told to end here.
        StopWorkers();
        throw;
    }
}

TChunkPipeline::~TChunkPipeline() { StopWorkers(); }

void TChunkPipeline::StopWorkers()
{
    // A chunk being coded finishes; the rest are dropped with the slots.
    Stopping = true;
    Queued.Signal(static_cast<unsigned>(Workers.size()));
    Workers.clear();
}

void TChunkPipeline::Work()
{
    for (;;) {
        Queued.Wait();
        if (Stopping)
            return;
        TSlot &slot = *Slots[Taken++ % Slots.size()];
        try {
            Encoder.Encode(slot.Chunk.Input.data(), slot.Chunk.Size, slot.Chunk.Payload);
        } catch (...) {
            slot.Chunk.Error = std::current_exception();
        }
        slot.Done.Signal();
    }
}

TChunk &TChunkPipeline::Claim()
{
    if (Submitted - Delivered == Slots.size())
        DeliverOldest();
    TChunk &chunk = Slots[Submitted % Slots.size()]->Chunk;
    chunk.Input.resize(ChunkSize);
    chunk.Size = 0;
    chunk.Error = nullptr;
    chunk.First = chunk.Last = false;
    return chunk;
}

void TChunkPipeline::Submit()
{
    TSlot &slot = *Slots[Submitted++ % Slots.size()];
    if (!Workers.empty()) {
        Queued.Signal();
        return;
    }
    try {
        Encoder.Encode(slot.Chunk.Input.data(), slot.Chunk.Size, slot.Chunk.Payload);
    } catch (...) {
        slot.Chunk.Error = std::current_exception();
    }
    DeliverOldest();
}

void TChunkPipeline::Finish()
{
    while (Delivered < Submitted)
        DeliverOldest();
}

void TChunkPipeline::DeliverOldest()
{
    TSlot &slot = *Slots[Delivered % Slots.size()];
    if (!Workers.empty())
        slot.Done.Wait();
    ++Delivered;
    Sink(slot.Chunk);
}
