#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tests
{
    // ZIP archives byte by byte, the hostile ones among them that no writer of the game makes:
    // entries whose data is given as stored, and directory records that may point at any entry
    // under any name and claim any sizes.
    class ZipBytes
    {
    public:
        // The raw deflate stream of the bytes, at the best compression.
        static std::string Deflate(const std::string& data)
        {
            z_stream z{};
            if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
                throw std::runtime_error("deflateInit2");
            std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
            z.avail_in = static_cast<uInt>(data.size());
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            int result = deflate(&z, Z_FINISH);
            out.resize(z.total_out);
            deflateEnd(&z);
            if (result != Z_STREAM_END)
                throw std::runtime_error("deflate");
            return out;
        }

        static std::uint32_t Crc(const std::string& data)
        {
            return static_cast<std::uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        }

        // An entry of bytes stored as they are, or deflated; answers its number.
        std::size_t AddStored(const std::string& name, const std::string& data)
        {
            return AddRaw(name, 0, data, Crc(data), static_cast<std::uint32_t>(data.size()));
        }
        std::size_t AddDeflated(const std::string& name, const std::string& data)
        {
            return AddRaw(name, 8, Deflate(data), Crc(data), static_cast<std::uint32_t>(data.size()));
        }
        // An entry whose stored bytes, CRC and uncompressed size are the caller's.
        std::size_t AddRaw(const std::string& name, std::uint16_t method, const std::string& stored, std::uint32_t crc,
                           std::uint32_t uncompressedSize)
        {
            Entry entry{name, method, crc, static_cast<std::uint32_t>(stored.size()), uncompressedSize,
                        static_cast<std::uint32_t>(bytes.size())};
            U32(bytes, 0x04034B50);
            U16(bytes, 20);
            U16(bytes, 0);
            U16(bytes, method);
            U32(bytes, 0x00210000);
            U32(bytes, crc);
            U32(bytes, entry.CompressedSize);
            U32(bytes, uncompressedSize);
            U16(bytes, static_cast<std::uint16_t>(name.size()));
            U16(bytes, 0);
            bytes += name;
            bytes += stored;
            entries.push_back(entry);
            return entries.size() - 1;
        }

        // A directory record of the entry under the name (the entry's own by default), claiming the
        // compressed size (the true one by default). Without any, Finish writes one record an entry.
        void Record(std::size_t entry, std::optional<std::string> name = std::nullopt,
                    std::optional<std::uint32_t> compressedSize = std::nullopt)
        {
            Entry record = entries.at(entry);
            if (name)
                record.Name = *name;
            if (compressedSize)
                record.CompressedSize = *compressedSize;
            records.push_back(record);
        }

        // The whole archive: the entries, the directory and its end record.
        std::string Finish() const
        {
            std::string out = bytes;
            std::uint32_t start = static_cast<std::uint32_t>(out.size());
            const std::vector<Entry>& list = records.empty() ? entries : records;
            for (const Entry& r : list)
            {
                U32(out, 0x02014B50);
                U16(out, 20);
                U16(out, 20);
                U16(out, 0);
                U16(out, r.Method);
                U32(out, 0x00210000);
                U32(out, r.Crc);
                U32(out, r.CompressedSize);
                U32(out, r.UncompressedSize);
                U16(out, static_cast<std::uint16_t>(r.Name.size()));
                U16(out, 0);
                U16(out, 0);
                U16(out, 0);
                U16(out, 0);
                U32(out, 0);
                U32(out, r.Offset);
                out += r.Name;
            }
            std::uint32_t size = static_cast<std::uint32_t>(out.size()) - start;
            U32(out, 0x06054B50);
            U16(out, 0);
            U16(out, 0);
            U16(out, static_cast<std::uint16_t>(list.size()));
            U16(out, static_cast<std::uint16_t>(list.size()));
            U32(out, size);
            U32(out, start);
            U16(out, 0);
            return out;
        }

    private:
        struct Entry
        {
            std::string Name;
            std::uint16_t Method;
            std::uint32_t Crc;
            std::uint32_t CompressedSize;
            std::uint32_t UncompressedSize;
            std::uint32_t Offset;
        };

        static void U16(std::string& out, std::uint32_t v)
        {
            out.push_back(static_cast<char>(v & 0xFF));
            out.push_back(static_cast<char>((v >> 8) & 0xFF));
        }
        static void U32(std::string& out, std::uint32_t v)
        {
            U16(out, v & 0xFFFF);
            U16(out, v >> 16);
        }

        std::string bytes;
        std::vector<Entry> entries;
        std::vector<Entry> records;
    };
} // namespace Tests
