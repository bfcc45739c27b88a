/*
 * Stores one record per sign cell: SetSignData creates it or overwrites it whole, and GetSignData
 * returns a pointer into the map, so a later SetSignData shows through it.
 */
#include "game/subsystems/blocks/SignSubsystem.h"

namespace Game
{
    const SignData* SignSubsystem::GetSignData(const Engine::Point3& point) const
    {
        auto it = signs.find(point);
        return it == signs.end() ? nullptr : &it->second;
    }

    void SignSubsystem::SetSignData(const Engine::Point3& point, const std::array<std::string, 4>& lines,
                                    const std::array<Engine::Color, 4>& colors, const std::string& url)
    {
        SignData& data = signs[point];
        data.Lines = lines;
        data.Colors = colors;
        data.Url = url;
    }
}
