#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Point3.h"
#include "entity/Subsystem.h"
#include "game/subsystems/blocks/VoxelDesignSubsystem.h"

namespace Game
{
    // What a sign shows: four lines, each in its own colour, and an address.
    class SignData
    {
    public:
        // The colour of a line nobody coloured.
        static inline const Engine::Color DefaultTextColor = Engine::Color(0, 0, 0);

        std::array<std::string, 4> Lines;
        std::array<Engine::Color, 4> Colors{DefaultTextColor, DefaultTextColor, DefaultTextColor, DefaultTextColor};
        std::string Url;
    };

    // The texts of the world's signs, by cell.
    class SignSubsystem : public Entities::Subsystem
    {
    public:
        // Null when the cell has no text.
        const SignData* GetSignData(const Engine::Point3& point) const;
        void SetSignData(const Engine::Point3& point, const std::array<std::string, 4>& lines,
                         const std::array<Engine::Color, 4>& colors, const std::string& url);

    private:
        std::map<Engine::Point3, SignData, CellOrder> signs;
    };
}
