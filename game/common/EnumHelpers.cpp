/*
 * Turns registered enumeration types into parallel lists of member names and values, cached behind
 * one lock. The name lookup goes through GetRecord, which builds a type's record on the first
 * request and hands out that same record afterwards.
 */
#include "game/common/EnumHelpers.h"

#include "engine/core/Exceptions.h"

#include <map>
#include <memory>
#include <mutex>

namespace Game
{
    namespace
    {
        std::mutex lock;
        std::map<Engine::Type, std::unique_ptr<EnumHelpers::Record>>& Records()
        {
            static std::map<Engine::Type, std::unique_ptr<EnumHelpers::Record>> records;
            return records;
        }
    } // namespace

    const EnumHelpers::Record& EnumHelpers::GetRecord(Engine::Type type)
    {
        if (type == nullptr)
            throw Engine::ArgumentNullException("type");
        std::lock_guard<std::mutex> guard(lock);
        auto& records = Records();
        auto it = records.find(type);
        if (it != records.end())
            return *it->second;
        // Checked only on a cache miss, since nothing but enumerations gets into the map; throwing
        // here leaves no entry behind.
        if (!type->IsEnum)
            throw Engine::ArgumentException("Type is not an enumeration: " + type->FullName);
        auto record = std::make_unique<Record>();
        for (const auto& member : type->EnumMembers)
        {
            record->Names.push_back(member.Name);
            record->Values.push_back(static_cast<int32_t>(member.Value));
        }
        // The record sits on the heap and nothing here erases it, so the returned reference
        // outlives the guard and later insertions.
        return *records.emplace(type, std::move(record)).first->second;
    }

    const std::string& EnumHelpers::GetName(Engine::Type type, int32_t value)
    {
        static const std::string unknown = UnknownName;
        const Record& record = GetRecord(type);
        for (size_t i = 0; i < record.Values.size(); ++i)
            if (record.Values[i] == value)
                return record.Names[i];
        return unknown;
    }
} // namespace Game
