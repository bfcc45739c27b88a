#pragma once

#include <string>

#include <pugixml.hpp>

namespace Game
{
    // One step of the world-format upgrade chain: it turns a world of its source format into one of
    // its target format, either a whole world folder on disk or a loaded world file in memory. Steps
    // hold no state; the version manager keeps one instance of each.
    class WorldFormatConverter
    {
    public:
        WorldFormatConverter() = default;
        WorldFormatConverter(const WorldFormatConverter&) = delete;
        WorldFormatConverter& operator=(const WorldFormatConverter&) = delete;
        virtual ~WorldFormatConverter() = default;

        // Converts the world folder (a storage path) on disk.
        virtual void ConvertWorld(const std::string& directory) = 0;
        // Converts a loaded world file; always leaves the root's version attribute at TargetVersion.
        virtual void ConvertWorldXml(pugi::xml_node root) = 0;
        virtual std::string TargetVersion() const = 0;
        virtual std::string SourceVersion() const = 0;
    };
} // namespace Game
