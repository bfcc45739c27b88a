#include "engine/media/ContentStream.h"
#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "engine/media/ContentReaders.h"
#include "engine/media/ShaderContent.h"
#include "engine/media/TextContent.h"
#include "engine/serialization/EngineBinaryWriter.h"
#include "tests/engine/media/ContentTestHelpers.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ContentStreamTests
{
    using namespace Engine;
    using MediaTests::TestPackage;

    namespace
    {
        std::unique_ptr<ContentStream> StreamOver(std::string bytes)
        {
            auto shared = std::make_shared<const std::string>(std::move(bytes));
            return std::make_unique<ContentStream>([shared] { return std::make_unique<std::istringstream>(*shared); });
        }

        // A source that cannot seek: the package is read into memory.
        class ForwardOnlyBuffer : public std::stringbuf
        {
        public:
            explicit ForwardOnlyBuffer(const std::string& text) : std::stringbuf(text, std::ios::in) {}

        protected:
            pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override
            {
                return pos_type(off_type(-1));
            }
            pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(off_type(-1)); }
        };

        class ForwardOnlyStream : public std::istream
        {
        public:
            explicit ForwardOnlyStream(const std::string& text) : std::istream(nullptr), buffer(text) { init(&buffer); }

        private:
            ForwardOnlyBuffer buffer;
        };

        std::string Text(const std::string& text)
        {
            std::ostringstream out;
            EngineBinaryWriter writer(out, true);
            writer.Write(text);
            return std::move(out).str();
        }
    } // namespace

    // With a key of length 3 the directory's file bytes 4, 5, 6, 7 use key bytes 1, 2, 0, 1; the
    // signature stays plain, and the cache reads the scrambled package back.
    TEST(ContentStreamTest, ShortKeyScramblesEachByteByItsFilePosition)
    {
        TestPackage package;
        std::string name = MediaTests::UniqueName("Scrambled");
        package.AddBytes(name, ContentReaders::Text, Text("hidden words"));
        std::vector<std::uint8_t> directoryKey{0x11, 0x22, 0x33};
        std::vector<std::uint8_t> dataKey{0xA5, 0x5A};
        std::string plain = package.Bytes();
        std::string scrambled = package.Bytes(directoryKey, dataKey);
        ASSERT_EQ(plain.size(), scrambled.size());
        EXPECT_EQ(scrambled.substr(0, 4), std::string("PK2\0", 4));
        const int expectedKey[] = {0x22, 0x33, 0x11, 0x22};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(static_cast<std::uint8_t>(scrambled[4 + i]),
                      static_cast<std::uint8_t>(plain[4 + i] ^ expectedKey[i]));
        EXPECT_EQ(scrambled.find("hidden"), std::string::npos);
        EXPECT_NE(plain.find("hidden"), std::string::npos);
        // The last item byte uses the data key at its own file position.
        std::size_t last = plain.size() - 1;
        EXPECT_EQ(static_cast<std::uint8_t>(scrambled[last]),
                  static_cast<std::uint8_t>(plain[last] ^ dataKey[last % 2]));

        package.Register(directoryKey, dataKey);
        EXPECT_EQ(ContentCache::Get<std::string>(name), "hidden words");
    }

    // Reads at every offset and length through the scrambling layer give the plain bytes, whatever the
    // layer buffered before and after seeks.
    TEST(ContentStreamTest, ScrambledReadsMatchAtAnyPosition)
    {
        std::string plain;
        for (int i = 0; i < 20000; ++i)
            plain.push_back(static_cast<char>((i * 7919) >> 3));
        std::vector<std::uint8_t> key{3, 141, 59, 26, 5};
        std::ostringstream written;
        {
            ScrambledStream out(static_cast<std::ostream*>(&written), true);
            out.SetKey(key);
            out.write(plain.data(), 5);
            out.write(plain.data() + 5, static_cast<std::streamsize>(plain.size() - 5));
            out.flush();
        }
        std::string scrambled = written.str();
        for (std::size_t i = 0; i < plain.size(); i += 997)
            ASSERT_EQ(static_cast<std::uint8_t>(scrambled[i]),
                      static_cast<std::uint8_t>(plain[i] ^ key[i % key.size()]));

        auto inner = new std::istringstream(scrambled);
        ScrambledStream in(static_cast<std::istream*>(inner), false);
        in.SetKey(key);
        for (std::int64_t start : {0, 1, 4095, 8192, 19990, 12345})
        {
            for (int count : {1, 7, 9000})
            {
                in.SetPosition(start);
                std::string got(static_cast<std::size_t>(count), '\0');
                in.read(got.data(), count);
                std::size_t n = static_cast<std::size_t>(in.gcount());
                in.clear();
                ASSERT_EQ(n, std::min<std::size_t>(static_cast<std::size_t>(count),
                                                   plain.size() - static_cast<std::size_t>(start)));
                ASSERT_EQ(got.substr(0, n), plain.substr(static_cast<std::size_t>(start), n)) << start << " " << count;
            }
        }
        EXPECT_THROW(ScrambledStream(static_cast<std::istream*>(nullptr), true), ArgumentNullException);
    }

    TEST(ContentStreamTest, SubStreamIsAWindowOnThePackage)
    {
        auto package = StreamOver("0123456789abcdef");
        EXPECT_EQ(package->Length(), 16);
        package->SetPosition(4);
        std::unique_ptr<ContentStream> item = package->CreateSubStream(5);
        EXPECT_EQ(item->Length(), 5);
        EXPECT_EQ(item->Position(), 0);

        std::uint8_t buffer[16] = {};
        EXPECT_EQ(item->Read(buffer, 0, 16), 5);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), "45678");
        EXPECT_EQ(item->Read(buffer, 0, 4), 0) << "the window ends although the package goes on";
        EXPECT_EQ(item->ReadByte(), -1);

        EXPECT_EQ(item->Seek(-1, SeekOrigin::End), 4);
        EXPECT_EQ(item->ReadByte(), '8');
        EXPECT_EQ(item->Seek(-2, SeekOrigin::Current), 3);
        EXPECT_EQ(item->ReadByte(), '7');
        EXPECT_THROW(item->SetPosition(6), InvalidOperationException);
        EXPECT_THROW(item->SetPosition(-1), InvalidOperationException);
        EXPECT_THROW(item->Seek(0, static_cast<SeekOrigin>(7)), ArgumentException);
        EXPECT_THROW(item->Write(buffer, 0, 1), NotSupportedException);
        EXPECT_THROW(item->SetLength(3), NotSupportedException);

        // The package stream moved the shared layer meanwhile; the item still reads its own bytes.
        package->SetPosition(0);
        EXPECT_EQ(package->ReadByte(), '0');
        item->SetPosition(1);
        EXPECT_EQ(item->ReadByte(), '5');

        // A duplicate starts at the item's byte 0 wherever the first stream stands.
        std::unique_ptr<ContentStream> copy = item->Duplicate();
        EXPECT_EQ(copy->Position(), 0);
        EXPECT_EQ(copy->ReadByte(), '4');

        package->SetPosition(12);
        EXPECT_THROW(package->CreateSubStream(5), InvalidOperationException);
        EXPECT_EQ(package->CreateSubStream(4)->Length(), 4);
    }

    TEST(ContentStreamTest, ForwardOnlySourceIsReadIntoMemory)
    {
        TestPackage package;
        std::string first = MediaTests::UniqueName("Forward");
        std::string second = MediaTests::UniqueName("Forward");
        package.AddBytes(first, ContentReaders::Text, Text("one"));
        package.AddBytes(second, ContentReaders::Text, Text("two"));
        std::vector<std::uint8_t> key{9, 8, 7, 6, 5, 4, 3};
        auto bytes = std::make_shared<const std::string>(package.Bytes(key, key));
        int opened = 0;
        ContentCache::AddPackage(
            [bytes, &opened]
            {
                ++opened;
                return std::make_unique<ForwardOnlyStream>(*bytes);
            },
            key, key);
        EXPECT_EQ(ContentCache::Get<std::string>(second), "two");
        EXPECT_EQ(ContentCache::Get<std::string>(first), "one");
        EXPECT_EQ(opened, 1);
    }

    TEST(ContentStreamTest, ShaderMacroDefinitions)
    {
        auto macros = ShaderDescription::ParseMacros("A=1;;B");
        ASSERT_EQ(macros.size(), 2u);
        EXPECT_EQ(macros[0], std::make_pair(std::string("A"), std::string("1")));
        EXPECT_EQ(macros[1], std::make_pair(std::string("B"), std::string()));
        macros = ShaderDescription::ParseMacros("  A  =  1  ");
        ASSERT_EQ(macros.size(), 1u);
        EXPECT_EQ(macros[0], std::make_pair(std::string("A"), std::string("1")));
        EXPECT_TRUE(ShaderDescription::ParseMacros("").empty());
        EXPECT_THROW(ShaderDescription::ParseMacros("A=1=2"), InvalidOperationException);
    }
} // namespace ContentStreamTests
