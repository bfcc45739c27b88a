#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Point2.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"

#include "entity/Component.h"
#include "game/shell/Updatable.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class BatchRenderer2D;
    class BatchRenderer3D;
}

namespace Game
{
    class Camera;
    class GameClockSubsystem;
    class PlayerComponent;
    class SkySubsystem;
    class TerrainSubsystem;

    // Full-view effects over the player's own view: a sheet of water running off the view as the eye
    // goes into or comes out of a fluid, a dark, a red and a green vignette, a frost that
    // creeps in from the corners, a wobbling message in the centre and a message at the bottom. The
    // player's other components ask for them frame by frame (each order is the strongest asked for
    // in the frame); the update early in every frame clears them, so an effect lasts only while some
    // component keeps asking.
    class ViewOverlaysComponent : public Entities::Component, public Updatable, public Drawable
    {
    public:
        static constexpr const char* FontName = "Fonts/Engine";
        static constexpr const char* FluidSurfaceTextureName = "Textures/Gui/FluidSurface";
        static constexpr const char* FrostTextureName = "Textures/Gui/Frost";

        ViewOverlaysComponent();
        ~ViewOverlaysComponent() override;

        // Finds the game clock, the terrain, the sky and the player component (required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        int UpdateOrder() const override { return -100; }
        // Notes when the eye goes into or out of a fluid, and clears the orders.
        void Update(float dt) override;
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;
        // While a red, dark or green vignette of this player's own view is wholly opaque.
        bool CoversView(Camera& camera, int drawOrder) override;

        float DarkVignette() const { return darkVignette; }
        void DarkVignette(float value) { darkVignette = value; }
        float RedVignette() const { return redVignette; }
        void RedVignette(float value) { redVignette = value; }
        float GreenVignette() const { return greenVignette; }
        void GreenVignette(float value) { greenVignette = value; }
        const std::string& CentreMessage() const { return centreMessage; }
        void CentreMessage(const std::string& value) { centreMessage = value; }
        float CentreMessageFactor() const { return centreMessageFactor; }
        void CentreMessageFactor(float value) { centreMessageFactor = value; }
        const std::string& BottomMessage() const { return bottomMessage; }
        void BottomMessage(const std::string& value) { bottomMessage = value; }
        float BottomMessageFactor() const { return bottomMessageFactor; }
        void BottomMessageFactor(float value) { bottomMessageFactor = value; }
        float CreepingOverlayFactor() const { return creepingOverlayFactor; }
        void CreepingOverlayFactor(float value) { creepingOverlayFactor = value; }

        // Raise an order to at least the value (several components ask in one frame).
        void RaiseDarkVignette(float value);
        void RaiseRedVignette(float value);
        void RaiseGreenVignette(float value);
        void RaiseCreepingOverlay(float value);

        // Game time at which the eye last went into or out of a fluid; none before the first time.
        std::optional<double> FluidChangeTime() const { return fluidChangeTime; }
        bool IsInFluid() const { return inFluid; }
        // The opacity of the water sheet that long after the change: 0.66 at once, gone after 4/3 s.
        static float FluidSurfaceAlpha(float secondsSinceChange);

        // The factors of a vignette's centre and its corners for an order.
        static float VignetteCentreFactor(float order);
        // Whether a vignette of the centre and corner factors is wholly opaque, centre and corners.
        static bool IsVignetteOpaque(float centreFactor, float edgeFactor);
        // Whether the creeping frost covers the grid cell (x, y) of cols x rows at an intensity: the
        // cell's place from the centre, scaled by d (the view's size, or 1 by 1 for an eye) and
        // measured against r0 (the length of d), so those at the corners come first.
        static bool IsFrostCellCovered(int x, int y, int cols, int rows, Engine::Vector2 d, float r0, float intensity,
                                       float jitter);
        // The corners of the frost's cells, (cols + 1) x (rows + 1) in 0..1, jittered inside; none
        // until the frost is first drawn.
        const std::vector<Engine::Vector2>& FrostGrid() const { return frostGrid; }
        // The light last read at the camera for the frost.
        std::optional<float> FrostLight() const { return frostLight; }

    private:
        bool IsOwnView(Camera& camera) const;
        void DrawVignette(float centreFactor, float edgeFactor, Camera& camera, unsigned char r, unsigned char g,
                          unsigned char b);
        void BuildFrostGrid(int cols, int rows);
        void DrawCreepingGrid(float factor, Camera& camera);
        void DrawFluidSurface(float alpha, float t, Camera& camera);
        void DrawMessage(const std::string& text, float factor, Camera& camera, bool centre);

        GameClockSubsystem* clock = nullptr;
        TerrainSubsystem* terrain = nullptr;
        SkySubsystem* sky = nullptr;
        PlayerComponent* player = nullptr;
        std::unique_ptr<Engine::BatchRenderer2D> renderer;
        std::unique_ptr<Engine::BatchRenderer3D> renderer3D;
        Engine::RandomGenerator random;
        std::vector<Engine::Vector2> frostGrid;
        Engine::Point2 frostGridSize;
        std::optional<float> frostLight;
        std::optional<double> fluidChangeTime;
        bool inFluid = false;
        float darkVignette = 0.0f;
        float redVignette = 0.0f;
        float greenVignette = 0.0f;
        std::string centreMessage;
        float centreMessageFactor = 0.0f;
        std::string bottomMessage;
        float bottomMessageFactor = 0.0f;
        float creepingOverlayFactor = 0.0f;
    };
} // namespace Game
