#pragma once

// What the content pack fuzz targets share: a user data folder of their own with one good pack
// installed before the first input, and the check that a hostile pack left it alone.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/FileStorage.h"
#include "tests/fuzz/StorageFuzzSupport.h"

namespace ContentPackFuzz
{
    constexpr const char* GoodName = "Installed";

    inline std::string GoodImage()
    {
        std::ostringstream png;
        Engine::ImageFile::Save(Engine::Image(4, 4, Engine::Color(10, 200, 30, 255)), png,
                                Engine::ImageFileFormat::Png, true);
        return png.str();
    }

    // Feeds the bytes to the manager's import; bad input must end in one of the engine's
    // exceptions and leave the installed pack as it was, with nothing else in the folder.
    template <typename Manager> void Run(const std::uint8_t* data, std::size_t size)
    {
        static const std::string good = GoodImage();
        static const std::string installed = []
        {
            StorageFuzz::DataRoot();
            // The folder only: the texture packs' default texture is shipped content, not needed here.
            Engine::FileStorage::CreateDirectory(Manager::FolderName);
            std::istringstream stream(good);
            return Manager::ImportPack(GoodName, stream);
        }();
        std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
        std::string name = "Fuzzed";
        try
        {
            name = Manager::ImportPack(name, stream);
            if (name != installed)
                Manager::DeletePack(name);
        }
        catch (const Engine::Exception&)
        {
        }
        Manager::UpdatePackList();
        std::vector<std::string> names = Manager::PackNames();
        if (std::count(names.begin(), names.end(), installed) != 1)
            abort();
        if (Engine::FileStorage::FileExists(Manager::GetFileName("Fuzzed" + std::string(Manager::Extension))))
            abort();
        auto bytes = Engine::FileStorage::ReadAllBytes(Manager::GetFileName(installed));
        if (std::string(bytes.begin(), bytes.end()) != good)
            abort();
    }
} // namespace ContentPackFuzz
