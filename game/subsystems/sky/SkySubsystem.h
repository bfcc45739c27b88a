#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/graphics/ColorVertex.h"
#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"
#include "game/view/Drawable.h"

namespace Engine
{
    struct Rectangle;
    class BatchRenderer3D;
    class BuiltinShader2;
    class DepthStencilState;
    class IndexBuffer;
    class Shader;
    class Texture;
    class TexturedBatch3D;
    class VertexBuffer;
    struct Matrix;
} // namespace Engine

namespace Game
{
    class AudioSubsystem;
    class BodyTrackingSubsystem;
    class FluidBehaviourSubsystem;
    class GameViewWidget;
    class GameViewsSubsystem;
    class ParticleSubsystem;
    class DrawSubsystem;
    class TerrainSubsystem;
    class TimeOfDaySubsystem;
    class WeatherSubsystem;
    class GameClockSubsystem;
    class WorldInfoSubsystem;

    // The look of the sky and of the air around the viewer. Every update it turns the time of day into
    // the world's sky light and keeps the moon phase; at the start of every view's drawing it decides
    // whether the eye is inside water or magma and computes the fog that all world drawing applies (a
    // distance haze, a horizontal fog layer and the fog colour). Behind the world it paints, per view,
    // a dome of sky colours, the stars, the sun and the moon in its phase and the drifting clouds;
    // after the terrain it draws the bolt of a lightning strike.
    class SkySubsystem : public Entities::Subsystem, public Updatable, public Drawable
    {
    public:
        // The dome of one view: 8 rings of 16 vertices from 450 below the horizon to the zenith, and
        // the keys its colours were last computed for.
        class SkyDome
        {
        public:
            static constexpr int VerticesCount = 128;
            static constexpr int IndicesCount = 714;

            SkyDome();
            ~SkyDome();
            void Dispose();

            std::vector<Engine::ColorVertex> Vertices;
            std::vector<uint16_t> Indices;
            std::unique_ptr<Engine::VertexBuffer> VertexBuffer;
            std::unique_ptr<Engine::IndexBuffer> IndexBuffer;
            std::optional<float> TimeOfDayKey;
            std::optional<float> PrecipitationKey;
            std::optional<int> TemperatureKey;
            std::optional<float> FogKey;
            float LightningKey = 0.0f;
            // Set when this frame's first pass cleared the view to the one colour of the lowest band
            // and the cap under it, so that the dome leaves them out.
            bool LowestBandCleared = false;
            // The clouds' triangles cut along the lines of sight through the dome's edges, for the eye
            // height they were cut for: each vertex a point of one clouds' triangle (its grid corners
            // and weights) seen in one dome triangle.
            struct UnderCloudVertex
            {
                std::array<uint8_t, 3> Corners{};
                std::array<float, 3> Weights{};
                std::array<uint8_t, 3> DomeCorners{};
            };
            std::vector<UnderCloudVertex> UnderCloudVertices;
            std::vector<uint16_t> UnderCloudIndices;
            std::optional<float> UnderCloudEyeHeight;
        };

        static constexpr int StarsCount = 250;
        // Whether the clouds blend the two levels of their texture nearest each pixel's scale, instead
        // of reading the nearest alone (the picture tests draw both ways).
        static inline bool CloudLevelsBlended = false;
        // Whether the clouds' pass may paint the dome's colours beneath them, where nothing would show
        // between the two, instead of the dome painting them whole first (the picture tests draw both
        // ways).
        static inline bool CloudsPaintDome = true;
        static constexpr const char* SunTextureName = "Textures/Sky/Sun";
        static constexpr const char* GlowTextureName = "Textures/Sky/Glow";
        static constexpr const char* CloudTextureName = "Textures/Sky/Clouds";
        static constexpr const char* CloudsOverDomeShaderName = "Shaders/CloudsOverDome";
        static constexpr const char* StarTextureName = "Textures/Sky/Star";
        // Followed by the phase number 1..8.
        static constexpr const char* MoonTextureNamePrefix = "Textures/Sky/Moon";
        // Sound folders, one sound of each picked at random.
        static constexpr const char* NearThunderSoundName = "Audio/Weather/ThunderNear";
        static constexpr const char* FarThunderSoundName = "Audio/Weather/ThunderFar";

        SkySubsystem();
        ~SkySubsystem() override;

        // Finds the time of day, the seasons, the game clock, the world information, the terrain, the
        // weather, the audio, the body tracking, the particles and the water's handler (required),
        // loads the sky's textures, then computes the light values once.
        void Load(Entities::ValueTree& values) override;
        // Releases the sky's graphics buffers.
        void Dispose() override;

        int UpdateOrder() const override { return 0; }
        // The visibility range from the settings, the sky light and the moon phase.
        void Update(float dt) override;
        // The view's fog (first), the sky behind the world (second, before the terrain) and the
        // lightning (third, after the terrain).
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;
        // The view's fog without the sky drawn.
        void DrawCovered(Camera& camera, int drawOrder) override;
        // Called by the terrain once its opaque and cut-out cells are drawn: the sky that the view's
        // second pass left for it, drawn only where no cell was (at the far plane, depth-tested and
        // not written), so that the sky behind the land costs nothing. Blended sky pieces meet the
        // same pixels in the same order, so the picture is the one the second pass would have drawn.
        void DrawBehindTerrain(Camera& camera);
        // Whether the second pass leaves the sky to the terrain when the terrain's draw follows it.
        bool SkyBehindTerrain = true;
        // Whether the first pass clears the view to the dome's lowest band where that band and the cap
        // under it have one colour all round (no twilight tint), so that the dome leaves them out.
        bool ClearsLowestBand = true;

        // 0..1: how much fog (haze and layer) lies between the two points for the current view.
        float CalculateFog(const Engine::Vector3& viewPosition, const Engine::Vector3& position) const;
        // 0..1: the fog layer's part alone.
        float CalculateLayerFog(const Engine::Vector3& viewPosition, const Engine::Vector3& position) const;
        // 0 through the night, rising across the dawn to 1 through the day and falling across the dusk.
        float CalculateLightIntensity(float timeOfDay) const;
        // The sky seen in a direction from a column of that temperature (0..15).
        Engine::Color CalculateSkyColor(const Engine::Vector3& direction, int temperature) const;

        // False skips all sky painting.
        bool DrawSkyEnabled() const { return drawSkyEnabled; }
        void DrawSkyEnabled(bool value) { drawSkyEnabled = value; }
        // False removes the haze and the fog layer (the fog colour stays).
        bool DrawFogEnabled() const { return drawFogEnabled; }
        void DrawFogEnabled(bool value) { drawFogEnabled = value; }
        // The lightning bolt being shown and its brightness (1 at the strike, falling to 0).
        std::optional<Engine::Vector3> LightningStrikePosition() const { return lightningStrikePosition; }
        void LightningStrikePosition(std::optional<Engine::Vector3> value) { lightningStrikePosition = value; }
        float LightningStrikeBrightness() const { return lightningStrikeBrightness; }
        void LightningStrikeBrightness(float value) { lightningStrikeBrightness = value; }
        // Starts a strike at the position unless one is shown or the last began a second ago or less:
        // thunder for the nearest listener, creatures close by set on fire, an explosion one cell above
        // the struck cell (not next to foliage unless manual) and debris; the bolt fades within 0.3 to
        // 0.75 s.
        void MakeLightningStrike(const Engine::Vector3& position, bool manual);
        // Whether the view whose fog was computed last is in open air.
        bool IsSkyVisible() const { return skyVisible; }
        // 0..1: the fog layer toward a point far away and 150 higher: how much of the sky it hides.
        float ViewFogFactor(const Engine::Vector3& position) const;
        // The turn of the sky by the angle (radians) about the Z axis, tilted by the time of year.
        Engine::Matrix SkyRotation(float angle) const;
        // The dome of the view, or null before its first sky pass.
        const SkyDome* FindSkyDome(const GameViewWidget* view) const;
        // Fills the 128 vertices of the dome with its shape and the sky colours of the temperature.
        void UpdateSkyDome(SkyDome& dome, int temperature) const;
        // The 714 indices of the dome's triangles.
        static void FillSkyDomeIndices(std::span<uint16_t> indices);
        // The 1000 vertices and 1500 indices of the star field, the same in every world.
        static void GenerateStars(std::span<Engine::ColorTextureVertex> vertices, std::span<uint16_t> indices);

        // The fog of the view whose first pass ran last; every drawer of that view applies it.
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
        // Depth of the eye below a water (magma) surface; 0 or less when not inside it.
        float ViewUnderWaterDepth() const { return viewUnderWaterDepth; }
        void ViewUnderWaterDepth(float value) { viewUnderWaterDepth = value; }
        float ViewUnderMagmaDepth() const { return viewUnderMagmaDepth; }
        void ViewUnderMagmaDepth(float value) { viewUnderMagmaDepth = value; }

        // Of the last update.
        // 0..1: the daylight of the time of day.
        float SkyLightIntensity() const { return skyLightIntensity; }
        void SkyLightIntensity(float value) { skyLightIntensity = value; }
        // 0..7; 4 is the full moon.
        int MoonPhase() const { return moonPhase; }
        void MoonPhase(int value) { moonPhase = value; }
        // The light level (0..15) that open sky gives.
        int SkyLightValue() const { return skyLightValue; }
        void SkyLightValue(int value) { skyLightValue = value; }
        // The view distance in cells from the settings: chunks farther away are not drawn.
        float VisibilityRange() const { return visibilityRange; }
        void VisibilityRange(float value) { visibilityRange = value; }

    private:
        void UpdateLightValues();
        void UpdateMoonPhase();
        void SetupViewFog(Camera& camera);
        // Whether the sky behind the world of the current view is painted by the second pass; otherwise
        // the first fills the view with the fog colour.
        bool PaintsSky() const;
        static Engine::Rectangle ViewArea(Camera& camera);
        void FillWithFogColor(Camera& camera);
        // The dome of the view, its colours brought up to date.
        SkyDome& PrepareSkyDome(Camera& camera);
        // Clears the view to the colour of the dome's lowest band and cap where all their vertices
        // have one colour (no twilight tint), as the dome's shader would paint it.
        void ClearToLowestBand(Camera& camera);
        void DrawSky(Camera& camera);
        // None while the sky is drawn before the world, depth-tested once it is drawn behind it.
        const std::shared_ptr<Engine::DepthStencilState>& SkyDepthState() const;
        // The dome's bands from the lowest up to the count given (all 7 and the cap by default).
        void DrawSkyDome(Camera& camera, int bands = 7);
        // Whether the clouds' pass paints the dome's colours beneath them itself: the clouds are drawn,
        // the eye is under them, and no star, sun, moon or glow would show between the two.
        bool PaintsDomeUnderClouds(Camera& camera) const;
        // The lowest and highest elevation (radians) of the clouds' lowest edge seen from the eye's
        // height, each widened by a margin.
        static std::array<float, 2> CloudRimElevations(float eyeHeight);
        // The dome's bands that reach below the clouds' lowest edge, seen from the eye's height.
        static int BandsBelowClouds(float eyeHeight);
        // The clouds over the dome's colours in one pass, written whole.
        void DrawCloudsOverDome(Camera& camera, SkyDome& dome);
        void DrawStars(Camera& camera);
        void DrawSunAndMoon(Camera& camera);
        // The glows of the sun and the moon, the sun and the moon, in that order: colour, size, angle.
        struct CelestialBody
        {
            Engine::Color Color;
            float Size = 0.0f;
            float Angle = 0.0f;
        };
        std::array<CelestialBody, 4> CelestialBodies() const;
        // The corners of a body's quad at the distance from the eye.
        std::array<Engine::Vector3, 4> CelestialQuad(const Engine::Vector3& viewPosition, float distance,
                                                     float size, float angle) const;
        void QueueCelestialBody(Engine::TexturedBatch3D& batch, const Engine::Vector3& viewPosition,
                                Engine::Color color, float distance, float size, float angle);
        // The clouds' colours by ring of their grid, for the view.
        void UpdateCloudColors(Camera& camera);
        // The drift of the clouds' texture, added to its coordinates, for the eye.
        Engine::Vector2 CloudScroll(const Engine::Vector3& p) const;
        void DrawClouds(Camera& camera);
        void DrawLightning(Camera& camera);
        // The strike's fading by the step of game time.
        void UpdateLightning(float dt);
        void DisposeBuffers();
        // 0..1: how grey the sky is from precipitation and fog.
        float OvercastFactor() const;
        // Highest at the middle of the dawn (dusk), 0 outside it; weakest in the third season.
        float DawnGlow(float timeOfDay) const;
        float DuskGlow(float timeOfDay) const;
        float GlowAmplitude() const;
        // The mean density of the fog layer between two heights.
        float MeanLayerDensity(float y1, float y2) const;

        TimeOfDaySubsystem* timeOfDay = nullptr;
        WorldInfoSubsystem* gameInfo = nullptr;
        TerrainSubsystem* terrain = nullptr;
        WeatherSubsystem* weather = nullptr;
        FluidBehaviourSubsystem* fluids = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        AudioSubsystem* audio = nullptr;
        BodyTrackingSubsystem* bodies = nullptr;
        ParticleSubsystem* particles = nullptr;
        double lastLightningStrikeTime = -1000.0;
        std::unique_ptr<Engine::BatchRenderer3D> renderer3D;
        // Thunder, fire and the bolt's strands.
        Engine::RandomGenerator random;
        std::shared_ptr<Engine::Texture> sunTexture;
        std::shared_ptr<Engine::Texture> glowTexture;
        std::shared_ptr<Engine::Texture> cloudTexture;
        std::shared_ptr<Engine::Texture> starTexture;
        std::array<std::shared_ptr<Engine::Texture>, 8> moonTextures;
        std::unordered_map<const GameViewWidget*, std::unique_ptr<SkyDome>> skyDomes;
        std::unique_ptr<Engine::VertexBuffer> starVertices;
        std::unique_ptr<Engine::IndexBuffer> starIndices;
        // Made on the first draw: the dome's (vertex colours plus an added colour) and the stars'.
        std::unique_ptr<Engine::BuiltinShader2> skyShader;
        std::unique_ptr<Engine::BuiltinShader2> starShader;
        std::shared_ptr<Engine::Shader> cloudsOverDomeShader;
        std::optional<uint64_t> deviceResetToken;
        // The dome of a view that leaves goes with it.
        GameViewsSubsystem* views = nullptr;
        DrawSubsystem* drawing = nullptr;
        // The camera whose sky waits for the terrain; true while it is drawn there.
        const Camera* skyLeftToTerrain = nullptr;
        bool drawingBehindTerrain = false;
        std::optional<uint64_t> viewRemovedToken;
        std::array<Engine::Color, 5> cloudColors{};
        // Reseeded at every view's fog with the weather's fog seed: the fog layer keeps its shape
        // through one fog period without being stored.
        Engine::RandomGenerator fogRandom;
        Engine::Color viewFogColor;
        float viewFogBottom = 0.0f;
        float viewFogTop = 0.0f;
        float viewHazeStart = 0.0f;
        float viewHazeDensity = 0.0f;
        float viewFogDensity = 0.0f;
        bool skyVisible = false;
        std::optional<Engine::Vector3> lightningStrikePosition;
        float lightningStrikeBrightness = 0.0f;
        bool drawSkyEnabled = true;
        bool drawFogEnabled = true;
        float skyLightIntensity = 0.0f;
        int moonPhase = 0;
        int skyLightValue = 0;
        float visibilityRange = 0.0f;
        float fogYMultiplier = 0.0f;
        float viewUnderWaterDepth = 0.0f;
        float viewUnderMagmaDepth = 0.0f;
    };
} // namespace Game
