#pragma once

#include "engine/audio/BaseSound.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine
{
    class StreamingSource;

    // A sound fed from a StreamingSource through three OpenAL buffers, refilled by a worker thread of
    // its own (only while audio is available). Looping rewinds the source; the end of a stream that
    // does not loop stops the sound on the main thread (through the Dispatcher).
    class StreamingSound : public BaseSound
    {
    public:
        // The sound owns the source. ArgumentNullException for a null source, InvalidOperationException
        // for a channel count outside 1..2 or a frequency outside 8000..48000. The buffer duration (the
        // audio time of the three buffers together) is clamped to 0.01..10 seconds.
        StreamingSound(std::unique_ptr<StreamingSource> source, float volume = 1.0f, float pitch = 1.0f, float pan = 0.0f,
                       bool isLooping = false, bool disposeOnStop = false, float bufferDuration = 1.0f);
        ~StreamingSound() override;

        StreamingSource* GetStreamingSource() const { return streamingSource.get(); }
        float BufferDuration() const { return bufferDuration; }

        // Ends the worker and releases its buffers, then the source; an OpenAL error of the worker is
        // raised after everything has been released.
        void Dispose() override;

        // Bytes of one buffer: whole frames of a third of the buffer duration.
        static int GetChunkSize(int channels, int frequency, float bufferDuration);
        // The worker's pause between steps in milliseconds: half a buffer's play time, 1 to 100.
        static int GetWaitInterval(float bufferDuration);

    protected:
        void InternalStop() override;
        void InternalPause() override;
        void InternalPlay() override;

    private:
        struct StopEvent
        {
            std::mutex mutex;
            std::condition_variable condition;
            bool set = false;
        };
        // Lets a stop posted to the main thread find out whether the sound still exists.
        struct Link
        {
            std::mutex mutex;
            StreamingSound* sound = nullptr;
        };

        static void VerifySource(const StreamingSource* source);
        void StreamingLoop();
        void Step(std::vector<std::uint32_t>& freeBuffers, std::vector<std::uint8_t>& chunk);
        int ReadSource(std::vector<std::uint8_t>& chunk, int count);

        std::unique_ptr<StreamingSource> streamingSource;
        std::unique_ptr<StopEvent> stopEvent;
        std::thread worker;
        std::exception_ptr workerError;
        std::shared_ptr<Link> link;
        bool endReached = false;
        float bufferDuration = 1.0f;
    };
}
