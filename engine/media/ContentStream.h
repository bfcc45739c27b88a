#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace Engine
{
    // A read buffer whose bulk reads take bytes from its get area and then, for a request of at least
    // a whole buffer, read the rest once straight into the caller's memory.
    class DirectReadBuffer : public std::streambuf
    {
    protected:
        explicit DirectReadBuffer(std::streamsize bufferSize) : bufferSize(bufferSize) {}

        // Reads up to n bytes into s past the get area and leaves the get area empty at the new
        // position; -1 when this buffer cannot read directly.
        virtual std::streamsize ReadDirect(char* s, std::streamsize n) = 0;
        std::streamsize xsgetn(char* s, std::streamsize n) override;

    private:
        std::streamsize bufferSize;
    };

    // A stream wrapper that undoes (and, when writing, applies) the XOR scrambling of content
    // packages: byte i of the file is stored as plain byte XOR key[i mod key length]. Without a key
    // (null or empty) the bytes pass unchanged. Seeking and the position pass to the inner stream.
    class ScrambledStream : public std::iostream
    {
    public:
        // A null inner stream is an argument-null error. With leaveOpen false the wrapper owns and
        // destroys the inner stream. The inner stream must be an ostream too for writing.
        ScrambledStream(std::istream* inner, bool leaveOpen);
        ScrambledStream(std::ostream* inner, bool leaveOpen);
        ~ScrambledStream() override;

        const std::vector<std::uint8_t>& Key() const { return buffer.key; }
        // Takes effect from the current position on.
        void SetKey(std::vector<std::uint8_t> key);

        bool CanSeek();
        std::int64_t Length();
        std::int64_t Position() { return buffer.Position(); }
        void SetPosition(std::int64_t position);

    private:
        ScrambledStream(std::istream* in, std::ostream* out, std::ios_base* inner, bool leaveOpen, bool startAtRead);

        class Buffer : public DirectReadBuffer
        {
        public:
            Buffer() : DirectReadBuffer(sizeof(data)) {}

            std::istream* in = nullptr;
            std::ostream* out = nullptr;
            std::vector<std::uint8_t> key;
            // Position in the inner stream of the start of the get area (or of the next write).
            std::int64_t base = 0;
            char data[8192];

            std::int64_t Position() const { return base + (gptr() - eback()); }
            bool HasBuffered() const { return egptr() != eback(); }
            // Position in the inner stream just after the buffered bytes.
            std::int64_t InnerPosition() const { return base + (egptr() - eback()); }
            void Discard();
            // Moves the inner stream to its end and returns that position, or -1.
            std::int64_t InnerEnd();

        protected:
            int_type underflow() override;
            std::streamsize ReadDirect(char* s, std::streamsize n) override;
            int_type overflow(int_type c) override;
            std::streamsize xsputn(const char* s, std::streamsize n) override;
            pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
            pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
            int sync() override;

        private:
            void Unscramble(char* bytes, std::streamsize count, std::int64_t position) const;
        };

        Buffer buffer;
        std::unique_ptr<std::ios_base> owned;
    };

    enum class SeekOrigin : int
    {
        Begin = 0,
        Current = 1,
        End = 2,
    };

    // A read-only window on a content package: the whole package, or one item of it (a sub-stream).
    // A package and its sub-streams share one scrambling layer over the package source; each window
    // keeps its own position and moves the layer to it before reading. Not thread-safe.
    class ContentStream : public std::istream
    {
    public:
        using Opener = std::function<std::unique_ptr<std::istream>()>;

        // Calls the opener once. A source that cannot seek is read into memory.
        explicit ContentStream(Opener opener);
        ~ContentStream() override;

        std::int64_t Length() const { return buffer.length; }
        std::int64_t Position() const { return buffer.Position(); }
        // Outside 0 .. Length: invalid-operation error.
        void SetPosition(std::int64_t position);
        // An origin outside the enumeration is an argument error; returns the new position.
        std::int64_t Seek(std::int64_t offset, SeekOrigin origin);
        // At most count bytes into buffer[index ..], never past the window's end.
        int Read(std::uint8_t* target, int index, int count);
        // The next byte, or -1 at the window's end.
        int ReadByte();
        // Content streams are read-only: not-supported errors.
        [[noreturn]] void Write(const std::uint8_t* source, int index, int count);
        [[noreturn]] void SetLength(std::int64_t length);

        const std::vector<std::uint8_t>& Key() const;
        void SetKey(std::vector<std::uint8_t> key);

        // A window of length bytes starting at the current position that shares this stream's layer;
        // a window reaching past the end is an invalid-operation error.
        std::unique_ptr<ContentStream> CreateSubStream(std::int64_t length);
        // The same window over a layer of its own (a fresh source or the in-memory copy), at byte 0;
        // safe to read on another thread while the package is used elsewhere.
        std::unique_ptr<ContentStream> Duplicate() const;

    private:
        struct Shared;
        ContentStream(std::shared_ptr<Shared> shared, std::shared_ptr<ScrambledStream> layer, std::int64_t start,
                      std::int64_t length);
        void Attach(std::int64_t start, std::int64_t length);

        class Buffer : public DirectReadBuffer
        {
        public:
            Buffer() : DirectReadBuffer(sizeof(data)) {}

            ContentStream* owner = nullptr;
            std::int64_t start = 0;
            std::int64_t length = 0;
            // Window position of the start of the get area.
            std::int64_t base = 0;
            char data[4096];

            std::int64_t Position() const { return base + (gptr() - eback()); }
            // Moves to a window position (assumed valid) keeping buffered bytes when possible.
            void MoveTo(std::int64_t position);
            // Forgets the buffered bytes; reading goes on at position.
            void Drop(std::int64_t position)
            {
                base = position;
                setg(data, data, data);
            }
            // Up to count bytes of the layer from a window position into target.
            std::streamsize ReadLayer(char* target, std::int64_t position, std::int64_t count);

        protected:
            int_type underflow() override;
            std::streamsize ReadDirect(char* s, std::streamsize n) override;
            pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
            pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
        };

        std::shared_ptr<Shared> shared;
        std::shared_ptr<ScrambledStream> layer;
        Buffer buffer;
    };

    // One record of a package directory, with the item's absolute offset.
    struct ContentDirectoryRecord
    {
        std::string Name;
        std::string TypeName;
        std::int64_t Offset = 0;
        std::int64_t Length = 0;
    };

    // Reads and checks the signature and directory of a package stream at position 0 and leaves the
    // data key set. A wrong signature is an invalid-operation error; a damaged directory, or a name
    // that is not a relative content path, a format error. Nothing is allocated beyond what the
    // package holds.
    std::vector<ContentDirectoryRecord> ReadContentDirectory(ContentStream& package,
                                                             const std::vector<std::uint8_t>& directoryKey,
                                                             const std::vector<std::uint8_t>& dataKey);

    // The build-side description of one content item: the source files it is made from and the
    // writer of its stored form.
    class IContentDescription
    {
    public:
        virtual ~IContentDescription() = default;
        // Source file names relative to the source folder, in the order Write uses them.
        virtual std::vector<std::string> GetDependencies() const = 0;
        // Writes the item's stored form; folder is a storage path.
        virtual void Write(const std::string& folder, std::ostream& stream) const = 0;
    };
} // namespace Engine
