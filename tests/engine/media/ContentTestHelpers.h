#pragma once

#include "engine/media/ContentCache.h"
#include "engine/media/ContentPackageWriter.h"

#include <atomic>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace MediaTests
{
    // Items written with a writer function, packed into an in-memory package.
    class TestPackage
    {
    public:
        void Add(const std::string& name, std::string_view type, const std::function<void(std::ostream&)>& write)
        {
            std::ostringstream bytes;
            write(bytes);
            items.push_back({name, std::string(type), std::move(bytes).str()});
        }
        void AddBytes(const std::string& name, std::string_view type, std::string bytes)
        {
            items.push_back({name, std::string(type), std::move(bytes)});
        }

        std::string Bytes(const std::vector<std::uint8_t>& directoryKey = {},
                          const std::vector<std::uint8_t>& dataKey = {}) const
        {
            std::ostringstream out;
            Engine::ContentPackageWriter::Write(out, items, directoryKey, dataKey);
            return std::move(out).str();
        }

        void Register(const std::vector<std::uint8_t>& directoryKey = {},
                      const std::vector<std::uint8_t>& dataKey = {}) const
        {
            auto bytes = std::make_shared<const std::string>(Bytes(directoryKey, dataKey));
            Engine::ContentCache::AddPackage([bytes] { return std::make_unique<std::istringstream>(*bytes); },
                                             directoryKey, dataKey);
        }

    private:
        std::vector<Engine::ContentPackageWriter::Item> items;
    };

    // A name no other test uses: the cache is one per process.
    inline std::string UniqueName(const std::string& stem)
    {
        static std::atomic<int> counter{0};
        return "Tests/" + stem + std::to_string(counter.fetch_add(1));
    }
} // namespace MediaTests
