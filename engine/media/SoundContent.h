#pragma once

#include "engine/media/ContentCache.h"
#include "engine/media/ContentStream.h"

namespace Engine
{
    // Sound content: keep-data flag, compressed flag, channels, frequency, byte count, then PCM or
    // an embedded Ogg Vorbis file; loaded as a SoundBuffer (its Tag holds the SoundData when kept).
    class SoundContentReader : public IContentReader
    {
    public:
        ContentObject Read(ContentStream& stream, const ContentObject* existing, const std::string& name) override;
    };

    // Streamed sound content: a WAV or Ogg Vorbis file unchanged; loaded as a StreamingSource over a
    // copy of the item in memory (up to 16 MB, so that the source can be duplicated) or else over a
    // duplicate of the item stream, so it reads on after the cache lock is released.
    class StreamedSoundContentReader : public IContentReader
    {
    public:
        ContentObject Read(ContentStream& stream, const ContentObject* existing, const std::string& name) override;
    };

    class SoundDescription : public IContentDescription
    {
    public:
        explicit SoundDescription(std::string sourceFile, bool compress = false, bool keepSoundData = false)
            : SourceFile(std::move(sourceFile)), Compress(compress), KeepSoundData(keepSoundData)
        {
        }
        std::vector<std::string> GetDependencies() const override { return {SourceFile}; }
        void Write(const std::string& folder, std::ostream& stream) const override;

        std::string SourceFile;
        bool Compress;
        bool KeepSoundData;
    };

    class StreamedSoundDescription : public IContentDescription
    {
    public:
        explicit StreamedSoundDescription(std::string sourceFile) : SourceFile(std::move(sourceFile)) {}
        std::vector<std::string> GetDependencies() const override { return {SourceFile}; }
        void Write(const std::string& folder, std::ostream& stream) const override;

        std::string SourceFile;
    };
} // namespace Engine
