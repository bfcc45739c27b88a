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
    // exceptions and leave the installed pack (of the good content, installed before the first
    // input) as it was, with nothing else in the folder. An input that imports is read back with
    // check, then deleted.
    template <typename Manager, typename Check>
    void Run(const std::uint8_t* data, std::size_t size, const std::string& good, Check check)
    {
        static const std::string installed = [&good]
        {
            StorageFuzz::DataRoot();
            // The folder only: the texture packs' default texture is shipped content, not needed here.
            Engine::FileStorage::CreateDirectory(Manager::FolderName);
            std::stringstream stream(good);
            return Manager::ImportPack(GoodName, stream);
        }();
        std::stringstream stream(std::string(reinterpret_cast<const char*>(data), size));
        std::string name = "Fuzzed";
        try
        {
            name = Manager::ImportPack(name, stream);
            if (name != installed)
            {
                check(name);
                Manager::DeletePack(name);
            }
        }
        catch (const Engine::Exception&)
        {
        }
        Manager::UpdatePackList();
        std::vector<std::string> names = Manager::PackNames();
        // Built-in items are listed whatever the folder holds.
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const std::string& n) { return Manager::GetFileName(n).empty(); }),
                    names.end());
        if (std::count(names.begin(), names.end(), installed) != 1)
            abort();
        for (const std::string& n : names)
            if (n != installed)
                abort();
        auto bytes = Engine::FileStorage::ReadAllBytes(Manager::GetFileName(installed));
        if (std::string(bytes.begin(), bytes.end()) != good)
            abort();
    }
} // namespace ContentPackFuzz
