#pragma once

// The tiles of a skin sheet (4 x 4 tiles), shared by the humanoid models and the clothing textures
// painted on the same sheet.
namespace SkinSheet
{
    enum Tile : int
    {
        Face = 0,
        HeadBack = 1,
        HeadSide = 2,
        Hair = 3,
        ShirtFront = 4,
        ShirtBack = 5,
        ShirtSide = 6,
        Shoulders = 7,
        Sleeve = 8,
        SleeveTop = 9,
        Palm = 10,
        TrousersFront = 11,
        TrousersSide = 12,
        TrousersTop = 13,
        Sole = 14,
        Chin = 15,
    };
}
