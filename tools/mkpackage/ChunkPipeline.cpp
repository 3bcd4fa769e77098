#include "ChunkPipeline.h"

TChunkPipeline::TChunkPipeline(const TChunkEncoder &encoder, unsigned jobs, std::size_t chunkSize, TSink sink)
    : Encoder(encoder), ChunkSize(chunkSize), Sink(std::move(sink))
{
    const unsigned threads = jobs > 1 ? jobs : 0;
    for (unsigned i = 0; i < (threads ? 2 * threads : 1); ++i)
        Slots.push_back(std::make_unique<TSlot>());
    for (unsigned i = 0; i < threads; ++i)
        Workers.push_back(std::make_unique<TThread>([this] { Work(); }));
}

TChunkPipeline::~TChunkPipeline()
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
