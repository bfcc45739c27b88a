#pragma once

namespace Game::WorldLimits
{
    // The ranges the game can use for the numbers a world keeps. A number read from a world file
    // is brought inside its range as it is loaded (Entities::ValueTree::GetBoundedValue), so that
    // no later sum overflows and no loop over the cells it spans runs away.

    // How far from the origin a position may lie along each axis. A float still tells the cells
    // apart there, and a cell coordinate of it stays far inside the integer range.
    constexpr float MaxCoordinate = 8388608.0f;
    // The fastest a body, a dropped item or a projectile may move, in cells per second.
    constexpr float MaxSpeed = 1000.0f;
    // The largest extent of a body's box along an axis, in cells.
    constexpr float MaxBoxSize = 64.0f;
    // Game times (seconds since the world began) and the durations between them: about three
    // hundred years of play.
    constexpr double MaxGameTime = 1.0e10;
    // The longest duration, period or remaining time a component or subsystem keeps, in seconds.
    constexpr float MaxDuration = 1.0e7f;
    // The farthest range a creature heeds or a sound carries, in cells.
    constexpr float MaxRange = 1000.0f;
    // The largest rate, speed factor or strength of a parameter without a unit of its own.
    constexpr float MaxFactor = 1.0e4f;
    // The most slots an inventory holds.
    constexpr int MaxSlots = 256;
    // The days the time of day may be moved on or back by.
    constexpr double MaxDayOffset = 1.0e7;
} // namespace Game::WorldLimits
