#pragma once

#include "engine/core/Event.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Game
{
    class DesignSet;
    class TerrainSubsystem;
    class VoxelDesign;
    class VoxelDesignSubsystem;

    // The player's design packs: sets of voxel designs kept as files in the user data, to be taken
    // from one world into another. A pack is a ZIP archive of one entry, an XML document whose root
    // holds the design sets as a tree of values in the world's own form. There are no built-in packs.
    // A pack that cannot be read is an error for the caller (the screens show it); an import writes
    // nothing for a stream that does not read as a pack. Main thread only.
    class DesignPackManager
    {
    public:
        static constexpr const char* FolderName = "data:DesignPacks";
        static constexpr const char* Extension = ".cwdesigns";
        // The one entry of a pack archive and the root element of its document.
        static constexpr const char* EntryName = "DesignSets.xml";
        static constexpr const char* RootElement = "DesignSets";
        // The most bytes the document may unpack into: more than a world's 1,024 designs take written
        // out, each of 16 x 16 x 16 cells that all differ.
        static constexpr std::uint32_t MaxDocumentSize = 64u << 20;
        // A name in use is tried with the numbers 1 to 9 before the import gives up.
        static constexpr int MaximumNumber = 9;

        // Creates the folder.
        static void Initialize();
        static const std::vector<std::string>& PackNames();
        // The folder's pack files in listing order.
        static void UpdatePackList();
        // The storage path of the pack's file.
        static std::string GetFileName(std::string_view name);
        // The file name without the extension.
        static std::string GetDisplayName(std::string_view name);
        // The file's last write time; errors propagate.
        static std::chrono::system_clock::time_point GetCreationDate(std::string_view name);
        // Checks the name and that the stream reads as a pack, then stores the stream's bytes under the
        // name with the pack extension in place of its own, or under "name n" for the first number
        // 1 to 9 whose file does not exist yet. Returns the stored name.
        static std::string ImportPack(std::string_view name, std::iostream& stream);
        // Deletes the pack's file and raises PackDeleted.
        static void DeletePack(std::string_view name);
        // Reads the pack's design sets into the target (null: only checks that they read); answers the
        // number of sets read.
        static int LoadPack(VoxelDesignSubsystem* target, std::iostream& stream);
        static int LoadPackByName(VoxelDesignSubsystem* target, std::string_view name);
        // The designs that the named pack's sets hold, each once, without adding them anywhere.
        static std::vector<std::shared_ptr<VoxelDesign>> PackDesigns(TerrainSubsystem* terrain, std::string_view name);
        // An error for a stream that is no pack.
        static void ValidatePack(std::iostream& stream);
        // Writes the sets of the source as a new pack and imports it under a name made from the
        // given one; returns the stored name.
        static std::string CreatePack(std::string_view name, const VoxelDesignSubsystem& source,
                                      std::span<DesignSet* const> sets);
        // Copies the pack file's bytes into the stream.
        static void CopyPackTo(std::string_view name, std::ostream& destination);

        static inline Engine::Event<const std::string&> PackDeleted;
    };
} // namespace Game
