#pragma once

#include "engine/math/Color.h"
#include "entity/Subsystem.h"

namespace Game
{
    // The look of the sky and of the air around the viewer. For now it holds the light and fog values
    // that the terrain reads every frame; the sky's own update and draw passes, which compute them
    // from the time of day, the weather and the viewer, come with the sky itself.
    class SkySubsystem : public Entities::Subsystem
    {
    public:
        // The sky light level (0..15) that open sky gives this update.
        int SkyLightValue() const { return skyLightValue; }
        void SkyLightValue(int value) { skyLightValue = value; }
        // The view distance in cells: chunks farther away are not drawn.
        float VisibilityRange() const { return visibilityRange; }
        void VisibilityRange(float value) { visibilityRange = value; }
        // The colour every drawn thing fades into with distance.
        Engine::Color ViewFogColor() const { return viewFogColor; }
        void ViewFogColor(Engine::Color value) { viewFogColor = value; }
        // Heights between which the horizontal fog layer lies, and its density per unit of distance
        // (0: no layer).
        float ViewFogBottom() const { return viewFogBottom; }
        void ViewFogBottom(float value) { viewFogBottom = value; }
        float ViewFogTop() const { return viewFogTop; }
        void ViewFogTop(float value) { viewFogTop = value; }
        float ViewFogDensity() const { return viewFogDensity; }
        void ViewFogDensity(float value) { viewFogDensity = value; }
        // Distance where the distance haze begins and 1 / the distance over which it becomes complete
        // (0: no haze).
        float ViewHazeStart() const { return viewHazeStart; }
        void ViewHazeStart(float value) { viewHazeStart = value; }
        float ViewHazeDensity() const { return viewHazeDensity; }
        void ViewHazeDensity(float value) { viewHazeDensity = value; }
        // Factor on the vertical part of every fog distance.
        float FogYMultiplier() const { return fogYMultiplier; }
        void FogYMultiplier(float value) { fogYMultiplier = value; }
        // Depth of the eye below a water surface; 0 or less when not under water.
        float ViewUnderWaterDepth() const { return viewUnderWaterDepth; }
        void ViewUnderWaterDepth(float value) { viewUnderWaterDepth = value; }

    private:
        Engine::Color viewFogColor{};
        float viewFogBottom = 0.0f;
        float viewFogTop = 0.0f;
        float viewHazeStart = 0.0f;
        float viewHazeDensity = 0.0f;
        float viewFogDensity = 0.0f;
        int skyLightValue = 0;
        float visibilityRange = 0.0f;
        float fogYMultiplier = 0.0f;
        float viewUnderWaterDepth = 0.0f;
    };
} // namespace Game
