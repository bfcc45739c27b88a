/*
 * Plays a source piece by piece: a worker thread reads chunks, queues them on the OpenAL source
 * and takes the played buffers back. The constructor starts the worker last, when the fields it
 * reads are set. The worker runs Step under the sound's lock and waits on stopEvent in between.
 * Once the source runs dry, endReached makes Step wait until playback has stopped and then post a
 * Stop through link. Dispose signals and joins the worker before it releases the source, then
 * raises the error the worker left.
 */
#include "engine/audio/StreamingSound.h"

#include "engine/audio/AL.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Exceptions.h"
#include "engine/math/IntArithmetic.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/data/StreamingSource.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/Log.h"

#include <array>
#include <chrono>

namespace Engine
{
    StreamingSound::StreamingSound(std::unique_ptr<StreamingSource> source, float volume, float pitch, float pan,
                                   bool isLooping, bool disposeOnStop, float duration)
        : BaseSound(false), stopEvent(std::make_unique<StopEvent>()), link(std::make_shared<Link>())
    {
        VerifySource(source.get());
        streamingSource = std::move(source);
        ChannelsCount(streamingSource->ChannelsCount());
        SamplingFrequency(streamingSource->SamplingFrequency());
        Volume(volume);
        Pitch(pitch);
        Pan(pan);
        IsLooping(isLooping);
        DisposeOnStop(disposeOnStop);
        bufferDuration = MathHelpers::Clamp(duration, 0.01f, 10.0f);
        // Set before the worker starts, because a stop posted by Step looks the sound up here.
        link->sound = this;
        if (Source() != 0)
            worker = std::thread([this] { StreamingLoop(); });
    }

    StreamingSound::~StreamingSound()
    {
        {
            // After this block a posted stop finds null and does nothing. One already running on
            // another thread holds the mutex and is waited for.
            std::lock_guard guard(link->mutex);
            link->sound = nullptr;
        }
        try
        {
            Dispose();
        }
        catch (const std::exception& e)
        {
            Log::Error(std::string("Releasing a streamed sound failed: ") + e.what());
        }
    }

    void StreamingSound::VerifySource(const StreamingSource* source)
    {
        if (!source)
            throw ArgumentNullException("streamingSource");
        if (source->ChannelsCount() < 1 || source->ChannelsCount() > 2)
            throw InvalidOperationException("The streamed sound must have one or two channels");
        if (source->SamplingFrequency() < 8000 || source->SamplingFrequency() > 48000)
            throw InvalidOperationException("The streamed sound's frequency must lie between 8000 and 48000 Hz");
    }

    int StreamingSound::GetChunkSize(int channels, int frequency, float duration)
    {
        // At 44100 Hz and 1 second this is 14700 frames, in stereo 2 * 2 * 14700 = 58800 bytes.
        // Converting to int before multiplying keeps the chunk a whole number of frames.
        float frames = static_cast<float>(frequency) * duration / 3.0f;
        return 2 * channels * IntArithmetic::SaturatingToInt(frames);
    }

    int StreamingSound::GetWaitInterval(float duration)
    {
        // A duration of 0.3 seconds gives about 50 ms; 1 second gives about 167, which is cut to
        // 100. Waking about twice per buffer leaves time to refill before the queue runs out.
        float ms = 0.5f * duration / 3.0f * 1000.0f;
        return MathHelpers::Clamp(IntArithmetic::SaturatingToInt(ms), 1, 100);
    }

    void StreamingSound::InternalPlay()
    {
        if (Source() != 0)
        {
            AL::SourcePlay(Source());
            Mixer::CheckALError();
        }
    }

    void StreamingSound::InternalPause()
    {
        if (Source() != 0)
        {
            AL::SourcePause(Source());
            Mixer::CheckALError();
        }
    }

    void StreamingSound::InternalStop()
    {
        if (Source() != 0)
        {
            // Stopping marks the queued buffers as processed, so the worker's next Step can take
            // them back.
            AL::SourceStop(Source());
            Mixer::CheckALError();
            streamingSource->Position(0);
            // Goes together with the rewind: left set, it would keep Step in its waiting branch,
            // and the next play would get no data.
            endReached = false;
        }
    }

    void StreamingSound::Dispose()
    {
        // The registry lock (never the sound's, which the worker needs to finish its step) keeps a
        // second disposal out until this one has ended the worker and released everything.
        std::lock_guard registry(RegistryLock());
        if (stopEvent && worker.joinable())
        {
            {
                std::lock_guard guard(stopEvent->mutex);
                // Set under the mutex the worker waits with, so the signal cannot slip between its
                // test and its sleep.
                stopEvent->set = true;
            }
            stopEvent->condition.notify_all();
            // The worker uses the streaming source, stopEvent and the OpenAL source until it ends,
            // so none of them may be released before this join.
            worker.join();
        }
        stopEvent.reset();
        if (streamingSource)
        {
            streamingSource->Dispose();
            streamingSource.reset();
        }
        // The worker's error comes first; it is raised once, after everything has been released.
        auto error = workerError;
        workerError = nullptr;
        try
        {
            BaseSound::Dispose();
        }
        catch (...)
        {
            if (!error)
                error = std::current_exception();
        }
        if (error)
            std::rethrow_exception(error);
    }

    // Fills chunk from the front and returns the bytes written. With a looping source of 100 bytes
    // and a count of 250, it reads 100, rewinds, reads 100, rewinds and reads 50. Without looping
    // it returns 100, and Step takes the shortfall as the end.
    int StreamingSound::ReadSource(std::vector<std::uint8_t>& chunk, int count)
    {
        int total = 0;
        if (streamingSource->BytesCount() <= 0)
            return 0;
        // A source that yields nothing right after a rewind is empty: looping stops there.
        bool rewound = false;
        while (count > 0)
        {
            int n = streamingSource->Read(chunk, total, count);
            if (n > 0)
            {
                total += n;
                count -= n;
                rewound = false;
            }
            else if (IsLooping() && !rewound)
            {
                streamingSource->Position(0);
                rewound = true;
            }
            else
                break;
        }
        return total;
    }

    // One round of the worker. It takes back all processed buffers but refills at most one, so
    // three empty buffers need three rounds.
    void StreamingSound::Step(std::vector<std::uint32_t>& freeBuffers, std::vector<std::uint8_t>& chunk)
    {
        auto source = Source();
        if (!endReached)
        {
            int processed = 0;
            AL::GetSourcei(source, AL::BUFFERS_PROCESSED, &processed);
            Mixer::CheckALError();
            for (int i = 0; i < processed; ++i)
            {
                std::uint32_t name = 0;
                AL::SourceUnqueueBuffers(source, 1, &name);
                Mixer::CheckALError();
                freeBuffers.push_back(name);
            }
            // Only refilling depends on the state: a paused or stopped sound still gives back
            // played buffers but reads nothing from its source.
            if (!freeBuffers.empty() && !endReached && State() == SoundState::Playing)
            {
                int length = static_cast<int>(chunk.size());
                int n = ReadSource(chunk, length);
                // A short read marks the end, yet the bytes that did arrive are still queued
                // below.
                endReached = n < length;
                if (n > 0)
                {
                    std::uint32_t name = freeBuffers.back();
                    AL::BufferData(name, ChannelsCount() == 1 ? AL::FORMAT_MONO16 : AL::FORMAT_STEREO16, chunk.data(), n,
                                   SamplingFrequency());
                    Mixer::CheckALError();
                    AL::SourceQueueBuffers(source, 1, &name);
                    Mixer::CheckALError();
                    freeBuffers.pop_back();
                    int state = 0;
                    AL::GetSourcei(source, AL::SOURCE_STATE, &state);
                    Mixer::CheckALError();
                    // OpenAL stops a source whose queue runs empty, so the first chunk, or one
                    // that came too late, needs a new start.
                    if (state != AL::PLAYING)
                    {
                        AL::SourcePlay(source);
                        Mixer::CheckALError();
                    }
                }
            }
        }
        else
        {
            int state = 0;
            AL::GetSourcei(source, AL::SOURCE_STATE, &state);
            Mixer::CheckALError();
            // Chunks queued before the end still have to play out. A paused source reports a
            // different state, so a pause during the last chunk is not taken for the end.
            if (state == AL::STOPPED)
            {
                // Stop may dispose the sound, and disposal joins this very thread, so it must not
                // run here. The lambda holds a copy of link, which stays valid after the sound is
                // gone.
                Dispatcher::Dispatch(
                    [link = link] {
                        std::lock_guard guard(link->mutex);
                        if (link->sound)
                            link->sound->Stop();
                    },
                    false);
            }
        }
    }

    void StreamingSound::StreamingLoop()
    {
        // Names start at 0, so the cleanup can skip those that were not generated after an early
        // error.
        std::array<std::uint32_t, 3> buffers{};
        std::vector<std::uint32_t> freeBuffers;
        freeBuffers.reserve(buffers.size());
        auto wait = std::chrono::milliseconds(GetWaitInterval(bufferDuration));
        std::vector<std::uint8_t> chunk(static_cast<std::size_t>(GetChunkSize(ChannelsCount(), SamplingFrequency(), bufferDuration)));
        std::exception_ptr error;
        try
        {
            for (auto& name : buffers)
            {
                AL::GenBuffers(1, &name);
                Mixer::CheckALError();
                freeBuffers.push_back(name);
            }
            while (true)
            {
                {
                    // Held for one step and released before the wait, so others who need the
                    // sound's lock are not kept out for the whole interval.
                    std::lock_guard guard(Lock());
                    Step(freeBuffers, chunk);
                }
                std::unique_lock guard(stopEvent->mutex);
                // The flag is tested before sleeping too, so a signal given during Step ends the
                // loop at once. A timeout returns false and leads to the next step.
                if (stopEvent->condition.wait_for(guard, wait, [this] { return stopEvent->set; }))
                    break;
            }
        }
        catch (...)
        {
            error = std::current_exception();
        }
        // The buffers are released whether the loop ended by disposal or by an error.
        auto source = Source();
        // OpenAL refuses to delete a buffer that is still attached to a source, hence the order:
        // stop, detach, delete.
        AL::SourceStop(source);
        int code = AL::GetError();
        AL::Sourcei(source, AL::BUFFER, 0);
        // Each read clears the error, and code keeps the first one while the cleanup carries on.
        if (int e = AL::GetError(); code == 0)
            code = e;
        for (auto& name : buffers)
            if (name != 0)
            {
                AL::DeleteBuffers(1, &name);
                if (int e = AL::GetError(); code == 0)
                    code = e;
                name = 0;
            }
        if (!error && code != 0)
        {
            try
            {
                // Thrown and caught on the spot to turn the code into an exception pointer; an
                // exception leaving the thread function would end the process.
                Mixer::ThrowALError(code);
            }
            catch (...)
            {
                error = std::current_exception();
            }
        }
        // Written without a lock: Dispose reads it only after the join, when this thread has
        // finished.
        workerError = error;
    }
}
