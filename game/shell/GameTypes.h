#pragma once

namespace Game
{
    // Registers, once, every component and subsystem type of the game under its data name
    // ("Game::TerrainSubsystem"), so that worlds can be built from the template database.
    void RegisterGameTypes();
}
