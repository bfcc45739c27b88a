/*
 * Checks the binary reader against the binary writer and against bytes spelled out by hand. In the
 * round trips a lambda drives a writer over a string stream, the collected bytes go into an input
 * stream, and a reader takes the values back in the order they were written. That order is the
 * contract: the expected bytes contain no type tags, so a read of the wrong kind would take its
 * neighbour's bytes. The remaining tests feed truncated or oversized input and pin which exception
 * comes out, how often the stream is sought, and what disposal leaves behind.
 */
#include "engine/core/Exceptions.h"
#include "engine/serialization/EngineBinaryReader.h"
#include "engine/serialization/EngineBinaryWriter.h"

#include <gtest/gtest.h>
#include <sstream>

namespace EngineBinaryReaderTests
{
    using namespace Engine;

    namespace
    {
        std::vector<std::uint8_t> Bytes(const std::string& s)
        {
            return {s.begin(), s.end()};
        }

        // Runs the callback on a writer over a fresh string stream and returns what arrived there.
        // The writer is still alive when the text is taken, so this relies on written data
        // reaching the stream without a flush or a disposal.
        template <typename F> std::vector<std::uint8_t> Written(F&& write)
        {
            std::ostringstream out;
            EngineBinaryWriter writer(out, true);
            write(writer);
            return Bytes(out.str());
        }

        // Takes ints so that values such as 0xFF can be listed without a narrowing error; the cast
        // keeps the low eight bits. Appending one by one also lets a zero byte through, which a C
        // string would end at.
        std::string Text(std::initializer_list<int> bytes)
        {
            std::string s;
            for (int b : bytes)
                s += static_cast<char>(b);
            return s;
        }
    } // namespace

    TEST(EngineBinaryReader, SevenBitIntegers)
    {
        struct Case
        {
            std::int32_t value;
            std::vector<std::uint8_t> bytes;
        };
        // Seven bits go into each byte, lowest group first, and the high bit says that another
        // byte follows. So 128 becomes 0x80 (low bits 0, more to come) and then 0x01, worth 1 <<
        // 7. Negative values are treated as unsigned 32-bit patterns: four bytes carry 28 bits and
        // the fifth carries the last four, which makes -1 end in 0x0F and INT32_MIN in 0x08.
        const Case cases[] = {
            {0, {0x00}},
            {127, {0x7F}},
            {128, {0x80, 0x01}},
            {16383, {0xFF, 0x7F}},
            {16384, {0x80, 0x80, 0x01}},
            {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
            {INT32_MIN, {0x80, 0x80, 0x80, 0x80, 0x08}},
            {INT32_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(Written([&](EngineBinaryWriter& w) { w.Write7BitInt(c.value); }), c.bytes) << c.value;
            std::istringstream in(std::string(c.bytes.begin(), c.bytes.end()));
            EngineBinaryReader reader(in, true);
            EXPECT_EQ(reader.Read7BitInt(), c.value);
        }
        // The fifth byte is shifted by 28, so 0x10 would set bit 32, one past the end of a 32-bit
        // value. That counts as a malformed number, not as a short stream.
        std::istringstream tooLong(Text({0xFF, 0xFF, 0xFF, 0xFF, 0x10}));
        EXPECT_THROW(EngineBinaryReader(tooLong, true).Read7BitInt(), FormatException);
        // Both bytes announce a successor, and the stream ends before it comes.
        std::istringstream cut(Text({0x80, 0x80}));
        EXPECT_THROW(EngineBinaryReader(cut, true).Read7BitInt(), EndOfStreamException);
    }

    TEST(EngineBinaryReader, PrimitivesAndValueTypes)
    {
        auto bytes = Written(
            [](EngineBinaryWriter& w)
            {
                w.Write(true);
                w.Write(std::int8_t{-2});
                w.Write(std::uint16_t{0x1234});
                w.Write(std::int32_t{-5});
                w.Write(std::uint64_t{0x0102030405060708});
                w.Write(1.5f);
                w.Write(-2.25);
                w.Write(u'\u20ac');
                // C++ converts a bare literal to bool more readily than to std::string, so the
                // string reads below would also fail if Write took this as a bool.
                w.Write("");
                // The accented letter is two UTF-8 bytes, 0xC3 0xA9. The escape ends at the l,
                // which is not a hex digit.
                w.Write("h\xc3\xa9llo");
                w.WriteColor(Color(std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{4}));
                w.WritePoint3(Point3(1, -2, 3));
                w.WriteRectangle(Rectangle(1, 2, 3, 4));
                w.WriteBox(Box(1, 2, 3, 4, 5, 6));
                w.WriteVector4(Vector4(1, 2, 3, 4));
                w.WriteRay3(Ray3(Vector3(1, 2, 3), Vector3(4, 5, 6)));
                w.WritePlane(Plane(1, 2, 3, 4));
                w.WriteQuaternion(Quaternion(1, 2, 3, 4));
                w.WriteMatrix(Matrix::CreateTranslation(7, 8, 9));
            });
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        EngineBinaryReader r(in, true);
        EXPECT_TRUE(r.ReadBool());
        EXPECT_EQ(r.ReadInt8(), -2);
        EXPECT_EQ(r.ReadUInt16(), 0x1234);
        EXPECT_EQ(r.ReadInt32(), -5);
        EXPECT_EQ(r.ReadUInt64(), 0x0102030405060708u);
        EXPECT_EQ(r.ReadFloat(), 1.5f);
        EXPECT_EQ(r.ReadDouble(), -2.25);
        EXPECT_EQ(r.ReadChar(), u'\u20ac');
        EXPECT_EQ(r.ReadString(), "");
        EXPECT_EQ(r.ReadString(), "h\xc3\xa9llo");
        // The first component sits in the lowest byte: 1 | 2 << 8 | 3 << 16 | 4 << 24 is
        // 0x04030201.
        EXPECT_EQ(r.ReadColor().PackedValue, 0x04030201u);
        EXPECT_EQ(r.ReadPoint3(), Point3(1, -2, 3));
        EXPECT_EQ(r.ReadRectangle(), Rectangle(1, 2, 3, 4));
        EXPECT_EQ(r.ReadBox(), Box(1, 2, 3, 4, 5, 6));
        EXPECT_EQ(r.ReadVector4(), Vector4(1, 2, 3, 4));
        Ray3 ray = r.ReadRay3();
        // The direction comes after the origin in the bytes, so it is right only if the three
        // origin floats were consumed first.
        EXPECT_EQ(ray.Direction, Vector3(4, 5, 6));
        EXPECT_EQ(r.ReadPlane().D, 4);
        EXPECT_EQ(r.ReadQuaternion().W, 4);
        Matrix m = r.ReadMatrix();
        EXPECT_EQ(m.M41, 7);
        EXPECT_EQ(m.M43, 9);
        EXPECT_EQ(m.M11, 1);
        // The stream must be used up here. A byte left over would mean that some read took less
        // than its write produced.
        EXPECT_THROW(r.ReadUInt8(), EndOfStreamException);
    }

    TEST(EngineBinaryReader, WorkedBytes)
    {
        EXPECT_EQ(Written([](EngineBinaryWriter& w) { w.Write(""); }), (std::vector<std::uint8_t>{0x00}));
        EXPECT_EQ(Written([](EngineBinaryWriter& w)
                          { w.WriteColor(Color(std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{4})); }),
                  (std::vector<std::uint8_t>{1, 2, 3, 4}));
        auto identity = Written([](EngineBinaryWriter& w) { w.WriteMatrix(Matrix::Identity); });
        // An assertion that stops the test, because the loop below copies from the whole 64 bytes,
        // sixteen floats of four.
        ASSERT_EQ(identity.size(), 64u);
        for (int i = 0; i < 16; ++i)
        {
            float f;
            std::memcpy(&f, identity.data() + i * 4, 4);
            // In a 4 by 4 matrix laid out flat the diagonal falls on indices 0, 5, 10 and 15, the
            // multiples of five.
            EXPECT_EQ(f, i % 5 == 0 ? 1.0f : 0.0f) << i;
        }
        auto translation = Written([](EngineBinaryWriter& w) { w.WriteMatrix(Matrix::CreateTranslation(5, 6, 7)); });
        float f[16];
        std::memcpy(f, translation.data(), 64);
        // Indices 12 to 14 are the start of the fourth row, so the matrix is stored row by row
        // with the translation in M41, M42 and M43.
        EXPECT_EQ(f[12], 5);
        EXPECT_EQ(f[13], 6);
        EXPECT_EQ(f[14], 7);
    }

    TEST(EngineBinaryReader, HostileLengths)
    {
        // A string claiming 2 GB in a five-byte stream fails before allocating.
        std::istringstream huge(Text({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}));
        EXPECT_THROW(EngineBinaryReader(huge, true).ReadString(), EndOfStreamException);
        // These bytes decode to -1. A negative length is reported as bad format, while a length
        // that is merely too large is reported as the end of the stream.
        std::istringstream negative(Text({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
        EXPECT_THROW(EngineBinaryReader(negative, true).ReadString(), FormatException);
        std::istringstream shortString(Text({0x05, 'a', 'b'}));
        EXPECT_THROW(EngineBinaryReader(shortString, true).ReadString(), EndOfStreamException);
        // ReadBytes treats its count as an upper limit: it hands back the three bytes there are,
        // then an empty result at the end, and does not throw as ReadString does.
        std::istringstream few(Text({1, 2, 3}));
        EngineBinaryReader reader(few, true);
        EXPECT_EQ(reader.ReadBytes(1000000000).size(), 3u);
        EXPECT_EQ(reader.ReadBytes(10).size(), 0u);
        // 0xFF cannot begin a UTF-8 sequence, so this is malformed text even though a byte was
        // available.
        std::istringstream badChar(Text({0xFF}));
        EXPECT_THROW(EngineBinaryReader(badChar, true).ReadChar(), FormatException);
    }

    TEST(EngineBinaryReader, LengthChecksKeepTheBufferedBytes)
    {
        // A stream buffer that counts how often the reader looks for its end.
        struct CountingBuffer : std::stringbuf
        {
            using std::stringbuf::stringbuf;
            int seeks = 0;
            // Asking a stream for its position or seeking relative to a point arrives here, and
            // seeking to an absolute position arrives in seekpos. Both have to be counted to catch
            // each kind of seek.
            pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override
            {
                ++seeks;
                return std::stringbuf::seekoff(off, dir, which);
            }
            pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
            {
                ++seeks;
                return std::stringbuf::seekpos(pos, which);
            }
        };
        std::ostringstream out;
        EngineBinaryWriter writer(out, true);
        for (int i = 0; i < 50; ++i)
        {
            writer.Write(std::string("item") + std::to_string(i));
            writer.Write7BitInt(3);
            // The byte vector is written without a length of its own, which is why the count 3
            // goes before it and is read back separately below.
            writer.Write(std::vector<std::uint8_t>{1, 2, 3});
        }
        CountingBuffer buffer(out.str(), std::ios_base::in);
        std::istream in(&buffer);
        EngineBinaryReader reader(in, true);
        for (int i = 0; i < 50; ++i)
        {
            ASSERT_EQ(reader.ReadString(), std::string("item") + std::to_string(i));
            ASSERT_EQ(reader.ReadBytes(reader.Read7BitInt()), (std::vector<std::uint8_t>{1, 2, 3}));
        }
        // The string buffer holds the whole input in memory, so each claimed length can be
        // confirmed from what is already buffered. Seeking for the end on each check could make a
        // file buffer drop the data it had read ahead.
        EXPECT_EQ(buffer.seeks, 0);
        // Past what is buffered the end is still looked up, and a claim beyond it refused.
        EXPECT_THROW(reader.CheckAvailable(1), EndOfStreamException);
        EXPECT_GT(buffer.seeks, 0);
    }

    TEST(EngineBinaryReader, StructsAndDisposal)
    {
#pragma pack(push, 1)
        // Without packing, the compiler would normally align Size to four bytes and pad the end,
        // giving 12 bytes instead of 7, and the expected bytes below would not match.
        struct Header
        {
            std::uint16_t Magic;
            std::uint32_t Size;
            std::uint8_t Flag;
        };
#pragma pack(pop)
        static_assert(sizeof(Header) == 7);
        auto bytes = Written([](EngineBinaryWriter& w) { w.WriteStruct(Header{0x4D42, 54, 1}); });
        // The fields appear low byte first, 0x4D42 as 0x42 then 0x4D, with no padding between
        // them.
        EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x42, 0x4D, 54, 0, 0, 0, 1}));
        std::istringstream in(std::string(bytes.begin(), bytes.end()) + "x");
        {
            EngineBinaryReader reader(in, true);
            Header h = reader.ReadStruct<Header>();
            // Size lies at offset 2 in the packed struct. EXPECT_EQ binds references to its
            // arguments, which must not refer to a misaligned field, so the value is copied out
            // first.
            std::uint32_t size = h.Size;
            EXPECT_EQ(size, 54u);
            reader.Dispose();
            // Disposing twice is allowed. The read afterwards must fail because the reader is
            // disposed, not because data ran out: the x is still waiting in the stream.
            reader.Dispose();
            EXPECT_THROW(reader.ReadUInt8(), InvalidOperationException);
        }
        // The stream stays usable after a reader that leaves it open.
        EXPECT_EQ(in.get(), 'x');
        std::istringstream shortStruct(Text({1, 2}));
        EXPECT_THROW(EngineBinaryReader(shortStruct, true).ReadStruct<Header>(), EndOfStreamException);
    }
} // namespace EngineBinaryReaderTests
