#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Point3.h"
#include "engine/math/Vector3.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class BatchRenderer2D;
    class BatchRenderer3D;
    class GlyphFont;
    class RenderTarget;
    class SolidBatch2D;
    class TextBatch2D;
} // namespace Engine

namespace Game
{
    class GameViewsSubsystem;
    class WorldInfoSubsystem;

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

    // The handler's own record of a sign cell: its text and where that text is printed.
    class SignTextRecord : public SignData
    {
    public:
        Engine::Point3 Point;
        // The row of the text texture that holds the printed text; none while it is not printed.
        std::optional<int> TextureSlot;
        // Size in texture pixels of the printed text block.
        float TextWidth = 0.0f;
        float TextHeight = 0.0f;
        // Squared distance from the cell to the nearest view at the last layout.
        float Distance = 0.0f;
        // The frame at which the record was last among the signs drawn.
        int LastUsedFrame = 0;
        // The cell's light level as last read from a finished chunk.
        int Light = 0;
    };

    // The texts of the world's signs (the wall and standing boards), by cell: kept and saved with the
    // world, edited in the sign dialog when a player uses a sign (in a checkpoint world a sign with
    // an address opens that address instead), dropped when the board goes, and drawn on the boards
    // near the views. A board whose carrier is no longer solid falls.
    //
    // The texts are not meshed with the terrain: the 32 signs nearest to the views, within 20 cells,
    // each own one 128 x 32 row of a text texture, printed again only when a row changes owner; every
    // frame each of them draws its board's writing surface with its row on it.
    class SignSubsystem : public BlockBehaviourSubsystem, public Updatable, public Drawable
    {
    public:
        static constexpr const char* SignTextsKey = "Texts";
        static constexpr const char* PointKey = "Point";
        static constexpr const char* LinkKey = "Url";
        static constexpr const char* FontName = "Fonts/Engine";
        static constexpr const char* ClickSoundName = "Audio/UI/Click";

        static constexpr int TextureWidth = 128;
        static constexpr int RowHeight = 32;
        static constexpr int RowsCount = 32;
        static constexpr int TextureHeight = RowHeight * RowsCount;
        // The layout's size of a character and of a line, in texture pixels.
        static constexpr int CharacterSize = 8;
        // A row holds this many characters of a line: longer lines are printed cut, and their text is
        // kept whole.
        static constexpr int MaxPrintedCharacters = TextureWidth / CharacterSize;
        static constexpr float MaxSquaredDistance = 400.0f;
        static constexpr float ViewMoveThreshold = 4.0f;
        static inline const Engine::Color LinkColor = Engine::Color(0, 0, 64);
        // The contents of the wall and standing boards.
        static constexpr int StandingSignA = 97;
        static constexpr int WallSignA = 98;
        static constexpr int StandingSignB = 210;
        static constexpr int WallSignB = 211;

        SignSubsystem();
        ~SignSubsystem() override;

        // The key of line i (0..3) and of its colour in the saved tree of a sign.
        static std::string LineKey(int i);
        static std::string ColorKey(int i);
        // The line as printed: tabs become spaces, control characters go, and it is cut to a row.
        static std::u16string PrintedLine(const std::string& line);

        std::span<const int> HandledBlocks() const override;
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;

        // Null when the cell has no text.
        const SignData* GetSignData(const Engine::Point3& point) const;
        // Replaces the cell's text (and forgets its printed row).
        void SetSignData(const Engine::Point3& point, const std::array<std::string, 4>& lines,
                         const std::array<Engine::Color, 4>& colors, const std::string& url);

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;
        void Dispose() override;

        // One sign as the world keeps it, and back: its cell, four lines with their colours and its
        // address. A saved sign that is no tree (null) or has values of the wrong kind is a format
        // error; a missing line is empty.
        static SignData ReadSavedSign(const Entities::ValueTree* saved, Engine::Point3& point);
        static std::shared_ptr<Entities::ValueTree> WriteSavedSign(const Engine::Point3& point, const SignData& sign);

        // Lays the rows out again when a view moved far enough or a text changed, and prints the rows
        // that changed owner.
        void UpdateTexts();
        // The same for views at the positions given (the eyes of their active cameras, in view order).
        void UpdateTexts(std::span<const Engine::Vector3> viewPositions);
        // Forgets every printed row: the next update lays out and prints everything again.
        void InvalidateTexts();
        void DrawSigns(Camera& camera);

        const std::map<Engine::Point3, SignTextRecord, CellOrder>& Records() const { return records; }
        const std::vector<SignTextRecord*>& VisibleRecords() const { return visibleRecords; }
        const std::array<SignTextRecord*, RowsCount>& TextureSlots() const { return textureSlots; }
        const std::vector<Engine::Vector3>& LastViewPositions() const { return lastViewPositions; }
        const std::shared_ptr<Engine::RenderTarget>& TextTexture() const { return textTexture; }
        // How many times the text texture has been printed (each print redraws every occupied row).
        int PrintCount() const { return printCount; }

    private:
        void CreateTextTexture();
        void RenderSignText(Engine::TextBatch2D& fontBatch, Engine::SolidBatch2D& flatBatch, SignTextRecord& record);

        GameViewsSubsystem* gameViews = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        std::map<Engine::Point3, SignTextRecord, CellOrder> records;
        std::array<SignTextRecord*, RowsCount> textureSlots{};
        std::vector<SignTextRecord*> visibleRecords;
        std::shared_ptr<Engine::GlyphFont> font;
        std::shared_ptr<Engine::RenderTarget> textTexture;
        std::vector<Engine::Vector3> lastViewPositions;
        std::unique_ptr<Engine::BatchRenderer2D> renderer2D;
        std::unique_ptr<Engine::BatchRenderer3D> renderer3D;
        std::uint64_t deviceResetToken = 0;
        bool deviceResetSubscribed = false;
        int printCount = 0;
    };
} // namespace Game
