#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <vector>

namespace Engine
{
    // A read-only stream over another stream that reads the first bytes of the inner stream at
    // construction, so that format detection can look at them (GetBufferStream) even when the inner
    // stream cannot seek, and loading then reads the very same bytes from the start. Positions count
    // from where the inner stream stood at construction. Seeking works when the inner stream seeks.
    class PeekStream : public std::istream
    {
    public:
        // Reads from a stream the caller keeps alive and disposes.
        PeekStream(std::istream& inner, int count);
        // Owns the inner stream.
        PeekStream(std::unique_ptr<std::istream> inner, int count);
        ~PeekStream() override;
        PeekStream(const PeekStream&) = delete;
        PeekStream& operator=(const PeekStream&) = delete;

        // A new stream over the buffered head; reading it never touches the inner stream.
        std::unique_ptr<std::istream> GetBufferStream() const;
        const std::vector<std::uint8_t>& Buffer() const { return head; }
        int BufferedCount() const { return static_cast<int>(head.size()); }
        bool CanSeek() const { return innerStart >= 0; }

    private:
        class Buf : public std::streambuf
        {
        public:
            explicit Buf(PeekStream& owner) : owner(owner) {}

        protected:
            int_type underflow() override;
            std::streamsize xsgetn(char* s, std::streamsize n) override;
            pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
            pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
            int sync() override;

        private:
            friend class PeekStream;
            PeekStream& owner;
            std::vector<char> chunk;
            // The wrapper position of eback().
            std::int64_t areaStart = 0;
            bool inHead = true;

            std::int64_t Position() const { return areaStart + (gptr() - eback()); }
            void SetPosition(std::int64_t position);
        };

        void Fill(int count);

        std::unique_ptr<std::istream> owned;
        std::istream* inner;
        std::vector<std::uint8_t> head;
        // The inner position at construction, or -1 when the inner stream cannot seek.
        std::int64_t innerStart = -1;
        Buf buf;
    };
}
