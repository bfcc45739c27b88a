/*
 * Stores, lists, checks and reads design packs as files in one folder, each known by its file
 * name. Reading a pack's designs goes through ReadPackTree, which unpacks the document in memory
 * and hands on its value tree; loading and collecting designs differ in what they do with that
 * tree. Importing validates the stream, rewinds it and copies its original bytes, and CreatePack
 * takes the same path with an archive built in memory. The name list is shared static state that
 * importing and deleting do not refresh, so UpdatePackList has to run before a list already filled
 * shows the change.
 */
#include "game/shell/content/DesignPackManager.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/TextFormat.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"
#include "game/common/ZipArchive.h"
#include "game/shell/content/ContentPackManager.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"

#include <pugixml.hpp>

#include <fstream>
#include <istream>
#include <iterator>
#include <memory>
#include <sstream>

namespace Game
{
    namespace
    {
        std::vector<std::string>& Names()
        {
            static std::vector<std::string> names;
            return names;
        }

        // A pack's stream from its start, whatever was read from it before.
        void Rewind(std::iostream& stream)
        {
            // The flags are cleared first: a stream read to its end can be left failed, and a seek
            // on a failed stream does nothing.
            stream.clear();
            stream.seekg(0);
            stream.seekp(0);
        }
    } // namespace

    void DesignPackManager::Initialize()
    {
        ContentPackManager::CreateFolder(FolderName);
    }

    const std::vector<std::string>& DesignPackManager::PackNames()
    {
        // An empty list counts as not read yet, so a folder without packs is listed again on each
        // call. The returned reference is to the shared list, which the next UpdatePackList
        // changes in place.
        if (Names().empty())
            UpdatePackList();
        return Names();
    }

    void DesignPackManager::UpdatePackList()
    {
        std::vector<std::string>& names = Names();
        // Emptied before the folder is looked for, so that a missing folder gives an empty list
        // and not the names of an earlier listing.
        names.clear();
        if (!Engine::FileStorage::DirectoryExists(FolderName))
            return;
        names = ContentPackManager::ListPackFiles(FolderName, Extension);
    }

    std::string DesignPackManager::GetFileName(std::string_view name)
    {
        return Engine::FileStorage::CombinePaths(FolderName, std::string(name));
    }

    std::string DesignPackManager::GetDisplayName(std::string_view name)
    {
        return Engine::FileStorage::GetFileNameWithoutExtension(name);
    }

    std::chrono::system_clock::time_point DesignPackManager::GetCreationDate(std::string_view name)
    {
        return Engine::FileStorage::GetFileTime(GetFileName(name));
    }

    std::string DesignPackManager::ImportPack(std::string_view name, std::iostream& stream)
    {
        // Throws before a file is created. It also moves the stream's position, so the copy below
        // would miss bytes without the Rewind that follows.
        ValidatePack(stream);
        Rewind(stream);
        // The name becomes a file name: it keeps to the item name rule, so that it cannot leave the
        // folder.
        if (auto error = ValidateItemName(name))
            throw *error;
        std::string base = Engine::FileStorage::GetFileNameWithoutExtension(name);
        // Taking the extension off can leave a base that breaks the rule although the whole name
        // kept it, so the base is checked by itself.
        if (auto error = ValidateItemName(base))
            throw *error;
        std::string candidate = base + Extension;
        // With "Stairs.cwdesigns" taken, attempt becomes 1 and "Stairs 1.cwdesigns" is tried next.
        // If that and the numbers up to 9 are taken too, attempt reaches 10 and the import throws.
        for (int attempt = 0; Engine::FileStorage::FileExists(GetFileName(candidate));)
        {
            if (++attempt > MaximumNumber)
                throw Engine::InvalidOperationException("There are too many design packs of that name.");
            candidate = Engine::TextFormat::Format("{0} {1}{2}", base, attempt, Extension);
        }
        ContentPackManager::CopyToFile(stream, GetFileName(candidate));
        return candidate;
    }

    void DesignPackManager::DeletePack(std::string_view name)
    {
        Engine::FileStorage::DeleteFile(GetFileName(name));
        // Raised after the deletion, so a DeleteFile that throws raises no event.
        PackDeleted.Raise(std::string(name));
    }

    // The value tree that a pack's stream holds; an error for a stream that is no pack.
    static void ReadPackTree(std::iostream& stream, Entities::ValueTree& tree)
    {
        std::unique_ptr<ZipArchive> archive = ZipArchive::Open(stream, true);
        // The document is read into memory: a pack that claims more is refused before it is unpacked.
        archive->MaxEntrySize = DesignPackManager::MaxDocumentSize;
        archive->MaxTotalSize = DesignPackManager::MaxDocumentSize;
        std::vector<ZipArchiveEntry> entries = archive->ReadEntries();
        // The count is tested first, so entries[0] is not touched for an empty archive. One extra
        // entry is enough to refuse the pack.
        if (entries.size() != 1 || entries[0].Name != DesignPackManager::EntryName)
            throw Engine::InvalidOperationException("This is not a design pack.");
        std::stringstream document;
        archive->ExtractEntry(entries[0], document);
        archive->Close();
        document.seekg(0);
        Entities::XmlDocument xml = Entities::XmlHelpers::LoadXml(document);
        if (std::string_view(xml.Root().name()) != DesignPackManager::RootElement)
            throw Engine::InvalidOperationException("This is not a design pack.");
        tree.Load(xml.Root());
    }

    int DesignPackManager::LoadPack(VoxelDesignSubsystem* target, std::iostream& stream)
    {
        Entities::ValueTree tree;
        ReadPackTree(stream, tree);
        return VoxelDesignSubsystem::LoadDesignSets(target, tree);
    }

    std::vector<std::shared_ptr<VoxelDesign>> DesignPackManager::PackDesigns(TerrainSubsystem* terrain,
                                                                             std::string_view name)
    {
        std::unique_ptr<std::fstream> file = Engine::FileStorage::OpenFile(GetFileName(name), 0);
        Entities::ValueTree tree;
        ReadPackTree(*file, tree);
        return VoxelDesignSubsystem::ReadDesignSetsDesigns(terrain, tree);
    }

    int DesignPackManager::LoadPackByName(VoxelDesignSubsystem* target, std::string_view name)
    {
        std::unique_ptr<std::fstream> file = Engine::FileStorage::OpenFile(GetFileName(name), 0);
        return LoadPack(target, *file);
    }

    void DesignPackManager::ValidatePack(std::iostream& stream)
    {
        // The null target takes the check through the design sets themselves, beyond the archive's
        // form and the root's name.
        LoadPack(nullptr, stream);
    }

    std::string DesignPackManager::CreatePack(std::string_view name, const VoxelDesignSubsystem& source,
                                              std::span<DesignSet* const> sets)
    {
        std::stringstream pack;
        {
            Entities::ValueTree tree;
            source.SaveDesignSets(tree, sets);
            pugi::xml_document xml;
            pugi::xml_node root = xml.append_child(RootElement);
            tree.Save(root);
            std::stringstream document;
            Entities::XmlHelpers::SaveXml(root, document);
            document.seekg(0);
            std::unique_ptr<ZipArchive> archive = ZipArchive::Create(pack, true);
            archive->AddEntry(EntryName, document);
            // Closed before the pack is read back, because a ZIP archive ends with its directory
            // of entries and cannot be opened without it.
            archive->Close();
        }
        Rewind(pack);
        // Going through ImportPack gives a created pack the same name check, numbering and
        // validation as a foreign one.
        return ImportPack(name, pack);
    }

    void DesignPackManager::CopyPackTo(std::string_view name, std::ostream& destination)
    {
        std::unique_ptr<std::fstream> file = Engine::FileStorage::OpenFile(GetFileName(name), 0);
        // Inserting a stream buffer sets the fail flag when no character was copied, so an empty
        // pack file ends in the exception too.
        destination << file->rdbuf();
        if (!destination)
            throw Engine::IOException("Copying the design pack failed.");
    }
} // namespace Game
