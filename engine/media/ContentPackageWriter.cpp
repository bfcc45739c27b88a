/*
 * Lays a package out as a 16-byte header, the directory records and then the item bytes back to
 * back. Write builds the records in memory first, because the header stores the position where the
 * item bytes start. WriteFile runs Write on a temporary file and replaces the target only once
 * that file has been written and closed without error.
 */
#include "engine/media/ContentPackageWriter.h"

#include "engine/core/Exceptions.h"
#include "engine/media/ContentStream.h"
#include "engine/serialization/EngineBinaryWriter.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine
{
    void ContentPackageWriter::Write(std::ostream& stream, const std::vector<Item>& items,
                                     const std::vector<std::uint8_t>& directoryKey,
                                     const std::vector<std::uint8_t>& dataKey)
    {
        // The directory is laid out first so that the base position is known.
        std::ostringstream directory;
        {
            EngineBinaryWriter writer(directory, true);
            // Offsets count from the base position, not from the package start: items of 10, 0 and
            // 5 bytes get 0, 10 and 10.
            std::int64_t offset = 0;
            for (const Item& item : items)
            {
                writer.Write(item.Name);
                writer.Write(item.TypeName);
                writer.Write(offset);
                writer.Write(static_cast<std::int64_t>(item.Bytes.size()));
                offset += static_cast<std::int64_t>(item.Bytes.size());
            }
        }
        std::string records = std::move(directory).str();
        // The header takes 4 bytes of signature, 8 of base and 4 of item count, so 60 bytes of
        // records put the first item at 76.
        std::int64_t base = 16 + static_cast<std::int64_t>(records.size());

        ScrambledStream out(&stream, true);
        const char signature[4] = {0x50, 0x4B, 0x32, 0x00};
        out.write(signature, 4);
        out.SetKey(directoryKey);
        EngineBinaryWriter writer(out, true);
        writer.Write(base);
        writer.Write(static_cast<std::int32_t>(items.size()));
        writer.WriteRaw(records.data(), records.size());
        // The key must change exactly here, after the last record and before the first item byte.
        out.SetKey(dataKey);
        for (const Item& item : items)
            writer.WriteRaw(item.Bytes.data(), item.Bytes.size());
        out.flush();
        if (!stream)
            throw IOException("Writing the content package failed.");
    }

    void ContentPackageWriter::WriteFile(const std::string& path, const std::vector<Item>& items,
                                         const std::vector<std::uint8_t>& directoryKey,
                                         const std::vector<std::uint8_t>& dataKey)
    {
        std::string temporary = path + ".tmp";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            if (!file)
                throw IOException("Cannot create " + temporary + ".");
            Write(file, items, directoryKey, dataKey);
            // Closing writes out what is still buffered, so it comes before the last check; the
            // destructor would close without reporting a failure.
            file.close();
            if (!file)
                throw IOException("Writing " + temporary + " failed.");
        }
        // Replaces an existing file at the path; an exception before this step leaves that file as
        // it was.
        std::filesystem::rename(temporary, path);
    }
} // namespace Engine
