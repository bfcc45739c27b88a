#include "engine/media/ContentStream.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/StreamBytes.h"
#include "engine/serialization/EngineBinaryReader.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
    std::streamsize DirectReadBuffer::xsgetn(char* s, std::streamsize n)
    {
        std::streamsize done = 0;
        while (done < n)
        {
            std::streamsize available = egptr() - gptr();
            if (available == 0)
            {
                if (n - done >= bufferSize)
                {
                    std::streamsize got = ReadDirect(s + done, n - done);
                    if (got >= 0)
                    {
                        done += got;
                        break;
                    }
                }
                if (traits_type::eq_int_type(underflow(), traits_type::eof()))
                    break;
                available = egptr() - gptr();
            }
            std::streamsize take = std::min(available, n - done);
            std::memcpy(s + done, gptr(), static_cast<std::size_t>(take));
            gbump(static_cast<int>(take));
            done += take;
        }
        return done;
    }

    // ---- ScrambledStream ----

    ScrambledStream::ScrambledStream(std::istream* inner, bool leaveOpen)
        : ScrambledStream(inner, dynamic_cast<std::ostream*>(inner), inner, leaveOpen, true)
    {
    }

    ScrambledStream::ScrambledStream(std::ostream* inner, bool leaveOpen)
        : ScrambledStream(dynamic_cast<std::istream*>(inner), inner, inner, leaveOpen, false)
    {
    }

    ScrambledStream::ScrambledStream(std::istream* in, std::ostream* out, std::ios_base* inner, bool leaveOpen,
                                     bool startAtRead)
        : std::iostream(nullptr)
    {
        if (!inner)
            throw ArgumentNullException("inner");
        buffer.in = in;
        buffer.out = out;
        if (!leaveOpen)
            owned.reset(inner);
        std::streamoff p = startAtRead ? in->tellg() : out->tellp();
        buffer.base = p < 0 ? 0 : p;
        buffer.Discard();
        init(&buffer);
    }

    ScrambledStream::~ScrambledStream() = default;

    void ScrambledStream::SetKey(std::vector<std::uint8_t> key)
    {
        // Bytes already decoded with the old key are dropped and read again.
        std::int64_t position = buffer.Position();
        buffer.key = std::move(key);
        if (buffer.HasBuffered())
        {
            buffer.Discard();
            buffer.base = position;
            if (buffer.in)
            {
                buffer.in->clear();
                buffer.in->seekg(position);
            }
        }
    }

    bool ScrambledStream::CanSeek()
    {
        if (buffer.in)
            return buffer.in->tellg() >= 0;
        return buffer.out->tellp() >= 0;
    }

    std::int64_t ScrambledStream::Length()
    {
        std::int64_t here = buffer.InnerPosition();
        std::int64_t end = buffer.InnerEnd();
        if (buffer.in)
            buffer.in->seekg(here);
        else
            buffer.out->seekp(here);
        if (end < 0)
            throw NotSupportedException("The stream has no length.");
        return end;
    }

    void ScrambledStream::SetPosition(std::int64_t position)
    {
        clear();
        if (buffer.pubseekpos(position, std::ios::in | std::ios::out) == std::streampos(-1))
            throw IOException("The stream cannot move to that position.");
    }

    void ScrambledStream::Buffer::Discard()
    {
        setg(data, data, data);
    }

    std::int64_t ScrambledStream::Buffer::InnerEnd()
    {
        if (in)
        {
            in->clear();
            in->seekg(0, std::ios::end);
            return in->tellg();
        }
        out->seekp(0, std::ios::end);
        return out->tellp();
    }

    void ScrambledStream::Buffer::Unscramble(char* bytes, std::streamsize count, std::int64_t position) const
    {
        if (key.empty())
            return;
        std::size_t n = key.size();
        std::size_t k = static_cast<std::size_t>(position % static_cast<std::int64_t>(n));
        for (std::streamsize i = 0; i < count; ++i)
        {
            bytes[i] = static_cast<char>(static_cast<std::uint8_t>(bytes[i]) ^ key[k]);
            if (++k == n)
                k = 0;
        }
    }

    ScrambledStream::Buffer::int_type ScrambledStream::Buffer::underflow()
    {
        if (!in)
            return traits_type::eof();
        base += egptr() - eback();
        in->clear();
        in->read(data, sizeof(data));
        std::streamsize n = in->gcount();
        Unscramble(data, n, base);
        setg(data, data, data + n);
        return n > 0 ? traits_type::to_int_type(data[0]) : traits_type::eof();
    }

    std::streamsize ScrambledStream::Buffer::ReadDirect(char* s, std::streamsize n)
    {
        if (!in)
            return -1;
        std::int64_t position = Position();
        Discard();
        in->clear();
        in->read(s, n);
        std::streamsize got = in->gcount();
        Unscramble(s, got, position);
        base = position + got;
        return got;
    }

    ScrambledStream::Buffer::int_type ScrambledStream::Buffer::overflow(int_type c)
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

    std::streamsize ScrambledStream::Buffer::xsputn(const char* s, std::streamsize n)
    {
        if (!out)
            return 0;
        std::int64_t position = Position();
        if (gptr() != egptr() || egptr() != eback())
        {
            // Pending read-ahead: put the inner stream back where the caller is.
            Discard();
            out->seekp(position);
        }
        base = position;
        if (key.empty())
            out->write(s, n);
        else
        {
            std::vector<char> copy(s, s + n);
            Unscramble(copy.data(), n, position);
            out->write(copy.data(), n);
        }
        if (!*out)
            return 0;
        base += n;
        return n;
    }

    ScrambledStream::Buffer::pos_type
    ScrambledStream::Buffer::seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which)
    {
        std::int64_t target;
        if (direction == std::ios::beg)
            target = offset;
        else if (direction == std::ios::cur)
        {
            if (offset == 0)
                return pos_type(Position());
            target = Position() + offset;
        }
        else
        {
            std::int64_t end = InnerEnd();
            if (end < 0)
                return pos_type(off_type(-1));
            target = end + offset;
            // The inner stream moved: the get area no longer matches it.
            Discard();
            base = end;
        }
        return seekpos(pos_type(target), which);
    }

    ScrambledStream::Buffer::pos_type ScrambledStream::Buffer::seekpos(pos_type position, std::ios_base::openmode)
    {
        std::int64_t target = position;
        if (target < 0)
            return pos_type(off_type(-1));
        if (target >= base && target <= base + (egptr() - eback()) && egptr() != eback())
        {
            setg(eback(), eback() + (target - base), egptr());
            return position;
        }
        Discard();
        if (in)
        {
            in->clear();
            in->seekg(target);
            if (!*in || in->tellg() != target)
                return pos_type(off_type(-1));
        }
        if (out)
        {
            out->seekp(target);
            if (!*out)
                return pos_type(off_type(-1));
        }
        base = target;
        return position;
    }

    int ScrambledStream::Buffer::sync()
    {
        if (out)
            out->flush();
        return 0;
    }

    // ---- ContentStream ----

    struct ContentStream::Shared
    {
        Opener opener;
        // The whole source, kept when the source cannot seek.
        std::shared_ptr<const std::vector<std::uint8_t>> sourceBytes;
    };

    namespace
    {
        std::istream* OpenSource(const ContentStream::Opener& opener)
        {
            std::unique_ptr<std::istream> source = opener();
            if (!source)
                throw InvalidOperationException("The content package source could not be opened.");
            return source.release();
        }
    }

    ContentStream::ContentStream(Opener opener) : std::istream(nullptr)
    {
        if (!opener)
            throw ArgumentNullException("opener");
        shared = std::make_shared<Shared>();
        shared->opener = std::move(opener);
        layer = std::make_shared<ScrambledStream>(OpenSource(shared->opener), false);
        if (!layer->CanSeek())
        {
            shared->sourceBytes = std::make_shared<const std::vector<std::uint8_t>>(StreamBytes::ReadAll(*layer));
            layer = std::make_shared<ScrambledStream>(new MemoryReadStream(shared->sourceBytes), false);
        }
        Attach(0, layer->Length());
    }

    ContentStream::ContentStream(std::shared_ptr<Shared> shared, std::shared_ptr<ScrambledStream> layer,
                                 std::int64_t start, std::int64_t length)
        : std::istream(nullptr), shared(std::move(shared)), layer(std::move(layer))
    {
        Attach(start, length);
    }

    void ContentStream::Attach(std::int64_t start, std::int64_t length)
    {
        buffer.owner = this;
        buffer.start = start;
        buffer.length = length;
        buffer.Drop(0);
        init(&buffer);
    }

    ContentStream::~ContentStream() = default;

    void ContentStream::SetPosition(std::int64_t position)
    {
        if (position < 0 || position > buffer.length)
            throw InvalidOperationException("The position lies outside the content stream.");
        clear();
        buffer.MoveTo(position);
    }

    std::int64_t ContentStream::Seek(std::int64_t offset, SeekOrigin origin)
    {
        switch (origin)
        {
        case SeekOrigin::Begin:
            SetPosition(offset);
            break;
        case SeekOrigin::Current:
            SetPosition(Position() + offset);
            break;
        case SeekOrigin::End:
            SetPosition(buffer.length + offset);
            break;
        default:
            throw ArgumentException("origin");
        }
        return Position();
    }

    int ContentStream::Read(std::uint8_t* target, int index, int count)
    {
        if (count <= 0)
            return 0;
        clear();
        read(reinterpret_cast<char*>(target + index), count);
        int n = static_cast<int>(gcount());
        clear();
        return n;
    }

    int ContentStream::ReadByte()
    {
        clear();
        int c = get();
        clear();
        return c == traits_type::eof() ? -1 : c;
    }

    void ContentStream::Write(const std::uint8_t*, int, int)
    {
        throw NotSupportedException("Content streams cannot be written.");
    }

    void ContentStream::SetLength(std::int64_t)
    {
        throw NotSupportedException("The length of a content stream cannot change.");
    }

    const std::vector<std::uint8_t>& ContentStream::Key() const
    {
        return layer->Key();
    }

    void ContentStream::SetKey(std::vector<std::uint8_t> key)
    {
        std::int64_t position = Position();
        layer->SetKey(std::move(key));
        // Bytes this window buffered were decoded with the old key.
        buffer.Drop(position);
    }

    std::unique_ptr<ContentStream> ContentStream::CreateSubStream(std::int64_t length)
    {
        std::int64_t position = Position();
        if (length < 0 || position + length > buffer.length)
            throw InvalidOperationException("The content item lies outside its package.");
        return std::unique_ptr<ContentStream>(new ContentStream(shared, layer, buffer.start + position, length));
    }

    std::unique_ptr<ContentStream> ContentStream::Duplicate() const
    {
        std::istream* source =
            shared->sourceBytes ? new MemoryReadStream(shared->sourceBytes) : OpenSource(shared->opener);
        auto ownLayer = std::make_shared<ScrambledStream>(source, false);
        ownLayer->SetKey(layer->Key());
        ownLayer->SetPosition(buffer.start);
        auto shared2 = std::make_shared<Shared>(*shared);
        return std::unique_ptr<ContentStream>(new ContentStream(shared2, ownLayer, buffer.start, buffer.length));
    }

    void ContentStream::Buffer::MoveTo(std::int64_t position)
    {
        std::int64_t filled = egptr() - eback();
        if (eback() == data && position >= base && position <= base + filled && filled > 0)
        {
            setg(data, data + (position - base), egptr());
            return;
        }
        Drop(position);
    }

    std::streamsize ContentStream::Buffer::ReadLayer(char* target, std::int64_t position, std::int64_t count)
    {
        ScrambledStream& layer = *owner->layer;
        layer.clear();
        if (layer.Position() != start + position)
            layer.SetPosition(start + position);
        layer.read(target, count);
        return layer.gcount();
    }

    ContentStream::Buffer::int_type ContentStream::Buffer::underflow()
    {
        std::int64_t position = base + (egptr() - eback());
        Drop(position);
        if (position >= length)
            return traits_type::eof();
        std::streamsize n = ReadLayer(data, position, std::min<std::int64_t>(sizeof(data), length - position));
        setg(data, data, data + n);
        return n > 0 ? traits_type::to_int_type(data[0]) : traits_type::eof();
    }

    std::streamsize ContentStream::Buffer::ReadDirect(char* s, std::streamsize n)
    {
        std::int64_t position = Position();
        std::int64_t want = std::min<std::int64_t>(n, length - position);
        if (want <= 0)
            return 0;
        std::streamsize got = ReadLayer(s, position, want);
        Drop(position + got);
        return got;
    }

    ContentStream::Buffer::pos_type ContentStream::Buffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                                   std::ios_base::openmode which)
    {
        std::int64_t target;
        if (direction == std::ios::beg)
            target = offset;
        else if (direction == std::ios::cur)
            target = Position() + offset;
        else
            target = length + offset;
        return seekpos(pos_type(target), which);
    }

    ContentStream::Buffer::pos_type ContentStream::Buffer::seekpos(pos_type position, std::ios_base::openmode)
    {
        std::int64_t target = position;
        if (target < 0 || target > length)
            return pos_type(off_type(-1));
        MoveTo(target);
        return position;
    }

    std::vector<ContentDirectoryRecord> ReadContentDirectory(ContentStream& package,
                                                             const std::vector<std::uint8_t>& directoryKey,
                                                             const std::vector<std::uint8_t>& dataKey)
    {
        static constexpr std::uint8_t Signature[4] = {0x50, 0x4B, 0x32, 0x00};
        package.SetKey({});
        package.SetPosition(0);
        std::uint8_t signature[4] = {};
        if (package.Read(signature, 0, 4) != 4 || !std::equal(signature, signature + 4, Signature))
            throw InvalidOperationException("The file is not a content package.");
        package.SetKey(directoryKey);
        std::vector<ContentDirectoryRecord> records;
        try
        {
            EngineBinaryReader reader(package, true);
            std::int64_t base = reader.ReadInt64();
            std::int32_t count = reader.ReadInt32();
            if (base < 0 || count < 0)
                throw FormatException("The content package directory is damaged.");
            // Each record takes at least 18 bytes.
            reader.CheckAvailable(static_cast<std::uint64_t>(count) * 18);
            records.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 0; i < count; ++i)
            {
                ContentDirectoryRecord record;
                record.Name = reader.ReadString();
                record.TypeName = reader.ReadString();
                std::int64_t offset = reader.ReadInt64();
                record.Length = reader.ReadInt64();
                if (offset < 0 || record.Length < 0 || offset > INT64_MAX - base)
                    throw FormatException("The content package directory is damaged.");
                if (!ContentCache::IsValidName(record.Name))
                    throw FormatException("The content package names an item outside the content root.");
                record.Offset = base + offset;
                records.push_back(std::move(record));
            }
        }
        catch (const EndOfStreamException&)
        {
            throw FormatException("The content package directory is cut short.");
        }
        package.SetKey(dataKey);
        return records;
    }
} // namespace Engine
