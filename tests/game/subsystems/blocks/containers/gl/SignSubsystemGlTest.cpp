// The signs' texts in a world of bodies on granite with a player who uses its hands: a board falls
// when its carrier goes (and its text goes with it), the texts are saved without their empty lines
// and plain colours and come back with them, using a board opens the text dialog or (in a checkpoint
// world) the board's link, and the nearest boards get rows of the text texture, printed as the
// layout puts them and drawn on the boards' surfaces (saved as signs_drawn.png).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/UrlLauncher.h"
#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/SurfaceBlocks.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/world/SignTextDialog.h"
#include "game/online/ValueConversionHelper.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/LightingTables.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/blocks/containers/SignSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "game/ui/WidgetTypes.h"
#include "tests/game/components/player/gl/MinerWorld.h"
#include "tests/game/support/TestCamera.h"

namespace SignSubsystemGlTests
{
    using Engine::Color;
    using Engine::Point3;
    using Engine::Vector3;
    using Game::CellValue;
    using Game::SignData;
    using Game::SignSubsystem;

    namespace
    {
        constexpr int StandingA = SignSubsystem::StandingSignA;
        constexpr int WallA = SignSubsystem::WallSignA;
        constexpr int StandingB = SignSubsystem::StandingSignB;
        constexpr int WallB = SignSubsystem::WallSignB;
        constexpr int Y = 8;
        const std::array<Color, 4> Plain{SignData::DefaultTextColor, SignData::DefaultTextColor,
                                         SignData::DefaultTextColor, SignData::DefaultTextColor};

        class SignSubsystemGlTest : public GameTests::MinerWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                auto names = GameTests::AllWorldSubsystems();
                names.push_back("SignSubsystem");
                return names;
            }

            void SetUp() override
            {
                MinerWorldTest::SetUp();
                Game::LightingTables::Initialize();
                for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                signs = world->FindSubsystem<SignSubsystem>(true);
            }

            void TearDown() override
            {
                Engine::UrlLauncher::Launcher = nullptr;
                Game::DialogManager::Reset();
                Game::ScreenManager::Reset();
                MinerWorldTest::TearDown();
            }

            void Change(int x, int y, int z, int value)
            {
                terrainSubsystem->ChangeCell(x, y, z, value);
                terrainSubsystem->ProcessModifiedCells();
            }

            void Write(const Point3& p, const std::string& line, const std::string& url = std::string())
            {
                signs->SetSignData(p, {line, "", "", ""}, Plain, url);
            }

            // The picture of the text texture.
            std::shared_ptr<Engine::Image> TextPicture() const { return signs->TextTexture()->GetImage(); }

            // The bounds of the pixels of the row that hold something: {left, top, right, bottom}, row
            // relative, or all -1 for an empty row.
            static std::array<int, 4> InkBounds(const Engine::Image& image, int row)
            {
                std::array<int, 4> bounds{-1, -1, -1, -1};
                for (int y = 0; y < SignSubsystem::RowHeight; ++y)
                    for (int x = 0; x < SignSubsystem::TextureWidth; ++x)
                        if (image.GetPixel(x, row * SignSubsystem::RowHeight + y).A() > 0)
                        {
                            bounds[0] = bounds[0] < 0 ? x : std::min(bounds[0], x);
                            bounds[1] = bounds[1] < 0 ? y : std::min(bounds[1], y);
                            bounds[2] = std::max(bounds[2], x);
                            bounds[3] = std::max(bounds[3], y);
                        }
                return bounds;
            }

            SignSubsystem* signs = nullptr;
        };
    } // namespace

    TEST_F(SignSubsystemGlTest, HandlesTheFourBoardsOfTheBlockTable)
    {
        std::vector<int> handled(signs->HandledBlocks().begin(), signs->HandledBlocks().end());
        EXPECT_EQ(handled, (std::vector<int>{StandingA, WallA, StandingB, WallB}));
        for (int content : handled)
            EXPECT_NE(dynamic_cast<const Game::SurfaceBlockBase*>(Game::BlockRegistry::Block(content)), nullptr)
                << content;
    }

    TEST_F(SignSubsystemGlTest, ABoardFallsWithItsCarrierAndItsTextGoesWithIt)
    {
        struct Case
        {
            int Content;
            int Data;
            Point3 Carrier;
        };
        // Wall boards hang on the cell behind their face; standing boards stand on the cell below, or
        // hang from the cell above when upside down.
        const Point3 at(3, Y, 3);
        for (const Case& c :
             {Case{WallA, 0, {3, Y, 2}}, Case{WallA, 1, {2, Y, 3}}, Case{WallB, 2, {3, Y, 4}},
              Case{WallB, 3, {4, Y, 3}}, Case{StandingA, 0, {3, Y - 1, 3}}, Case{StandingB, 5, {3, Y - 1, 3}},
              Case{StandingA, 8, {3, Y + 1, 3}}, Case{StandingB, 8 | 3, {3, Y + 1, 3}}})
        {
            SCOPED_TRACE(std::to_string(c.Content) + " data " + std::to_string(c.Data));
            Change(c.Carrier.X, c.Carrier.Y, c.Carrier.Z, GameTests::Granite);
            Change(at.X, at.Y, at.Z, CellValue::Make(c.Content, 0, c.Data));
            Write(at, "Keep out");
            // A block that does not carry the board goes and comes: the board stays.
            const Point3 other = c.Carrier.Y == Y ? Point3(at.X, Y + 1, at.Z) : Point3(at.X + 1, Y, at.Z);
            Change(other.X, other.Y, other.Z, GameTests::Granite);
            Change(other.X, other.Y, other.Z, 0);
            EXPECT_EQ(CellValue::Content(terrain->ReadCell(at.X, at.Y, at.Z)), c.Content);
            ASSERT_NE(signs->GetSignData(at), nullptr);
            // Its carrier goes: the board falls and its text is forgotten.
            Change(c.Carrier.X, c.Carrier.Y, c.Carrier.Z, 0);
            EXPECT_EQ(terrain->ReadCell(at.X, at.Y, at.Z) & CellValue::ContentMask, 0);
            EXPECT_EQ(signs->GetSignData(at), nullptr);
        }
    }

    TEST_F(SignSubsystemGlTest, SavingLeavesOutEmptyLinesAndPlainColoursAndLoadingBringsThemBack)
    {
        const Color red(140, 0, 0);
        signs->SetSignData(Point3(1, Y, 2), {"North", "", "", "gate"},
                           {SignData::DefaultTextColor, red, SignData::DefaultTextColor, SignData::DefaultTextColor},
                           "");
        signs->SetSignData(Point3(-4, Y, 7), {"", "", "", ""}, {red, red, red, red}, "https://example.org/map");
        Entities::ValueTree saved;
        signs->Save(saved);
        Entities::ValueTree& texts = saved.GetTree(SignSubsystem::SignTextsKey);
        ASSERT_EQ(texts.Count(), 2);
        std::vector<std::vector<std::string>> keys;
        for (const auto& entry : texts)
            keys.push_back(entry.Value.Tree()->Keys());
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::vector<std::string>>{{"Point", "Color1", "Color2", "Color3", "Color4", "Url"},
                                                               {"Point", "Line1", "Color2", "Line4"}}));

        // Changed since, then loaded: the saved texts come back whole.
        Write(Point3(1, Y, 2), "changed");
        signs->Load(saved);
        const SignData* north = signs->GetSignData(Point3(1, Y, 2));
        ASSERT_NE(north, nullptr);
        EXPECT_EQ(north->Lines, (std::array<std::string, 4>{"North", "", "", "gate"}));
        EXPECT_EQ(north->Colors, (std::array<Color, 4>{SignData::DefaultTextColor, red, SignData::DefaultTextColor,
                                                       SignData::DefaultTextColor}));
        EXPECT_EQ(north->Url, "");
        const SignData* link = signs->GetSignData(Point3(-4, Y, 7));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->Lines, (std::array<std::string, 4>{}));
        EXPECT_EQ(link->Colors, (std::array<Color, 4>{red, red, red, red}));
        EXPECT_EQ(link->Url, "https://example.org/map");
    }

    TEST_F(SignSubsystemGlTest, ASavedTextThatIsNoTreeOrHasNoCellOrValuesOfTheWrongKindIsAClearError)
    {
        Entities::ValueTree notATree;
        auto texts = std::make_shared<Entities::ValueTree>();
        texts->SetValue<std::string>("0", "Hello");
        notATree.SetValue(SignSubsystem::SignTextsKey, texts);
        EXPECT_THROW(signs->Load(notATree), Engine::FormatException);

        Entities::ValueTree noPoint;
        auto texts2 = std::make_shared<Entities::ValueTree>();
        auto child = std::make_shared<Entities::ValueTree>();
        child->SetValue<std::string>("Line1", "Hello");
        texts2->SetValue("0", child);
        noPoint.SetValue(SignSubsystem::SignTextsKey, texts2);
        EXPECT_ANY_THROW(signs->Load(noPoint));
        EXPECT_TRUE(signs->Records().empty());

        // As the world file holds them: a line of the wrong kind is an error of the engine's kinds, and
        // a well-formed sign reads back as it was written.
        auto read = [](const char* xml)
        {
            auto document = Entities::XmlHelpers::LoadXmlFromString(xml, false);
            Entities::ValueTree tree;
            tree.Load(document.Root());
            Engine::Point3 point;
            SignData sign = SignSubsystem::ReadSavedSign(tree.FindTree("0"), point);
            return std::make_pair(point, sign);
        };
        EXPECT_THROW(read(R"(<Values><Values Name="0"><Value Name="Point" Type="Point3" Value="1, 2, 3"/>
        <Value Name="Line1" Type="int" Value="7"/></Values></Values>)"),
                     Engine::Exception);
        auto [point, sign] = read(R"(<Values><Values Name="0"><Value Name="Point" Type="Point3" Value="1, 5, -3"/>
        <Value Name="Line3" Type="string" Value="camp"/><Value Name="Color3" Type="Color" Value="255, 0, 0, 255"/>
        <Value Name="Url" Type="string" Value="https://example.org/"/></Values></Values>)");
        EXPECT_EQ(point, Engine::Point3(1, 5, -3));
        EXPECT_EQ(sign.Lines[2], "camp");
        EXPECT_EQ(sign.Colors[2], Engine::Color(255, 0, 0, 255));
        EXPECT_EQ(sign.Lines[0], "");
        EXPECT_EQ(sign.Url, "https://example.org/");
        Engine::Point3 again;
        SignData back = SignSubsystem::ReadSavedSign(SignSubsystem::WriteSavedSign(point, sign).get(), again);
        EXPECT_EQ(again, point);
        EXPECT_EQ(back.Lines, sign.Lines);
        EXPECT_EQ(back.Colors, sign.Colors);
    }

    TEST_F(SignSubsystemGlTest, UsingABoardOpensItsDialogOrInACheckpointWorldItsLink)
    {
        static bool once = []
        {
            Game::TextTable::Load();
            Game::ValueConversionHelper::SetTextLookup([](std::string_view key) { return Game::TextTable::Get(key); });
            Game::WidgetTypes::EnsureRegistered();
            return true;
        }();
        (void)once;
        Engine::Dispatcher::Initialize();
        Game::DialogManager::Reset();
        Game::ScreenManager::Reset();
        Game::ScreenManager::CreateRoot();
        std::vector<std::string> opened;
        Engine::UrlLauncher::Launcher = [&opened](const std::vector<std::string>& arguments)
        {
            opened.push_back(arguments.back());
            return true;
        };
        const Point3 board(2, 5, 3);
        Change(board.X, board.Y, board.Z, CellValue::Make(StandingA, 0, 0));
        Game::TerrainRaycastHit hit{};
        hit.CellFace = Game::CellFace(board.X, board.Y, board.Z, 2);
        hit.Value = terrain->ReadCell(board.X, board.Y, board.Z);

        // A checkpoint world: a board without a link opens nothing, one with a link opens it.
        settings->GameMode = Game::GameMode::Checkpoint;
        EXPECT_TRUE(signs->OnInteract(hit, *miner));
        Write(board, "To the mine", "https://example.org/mine");
        EXPECT_TRUE(signs->OnInteract(hit, *miner));
        Engine::Dispatcher::BeforeFrame();
        EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/mine"}));
        EXPECT_EQ(Game::DialogManager::Dialogs().Count(), 0);

        // A creature's miner (no player) leaves the board alone in every mode: no link opens, no dialog,
        // and the interaction is not taken. A player's opens the dialog on the cell.
        Game::PlayerComponent* player = miner->Player();
        miner->Player(nullptr);
        for (Game::GameMode mode : {Game::GameMode::Checkpoint, Game::GameMode::Creative, Game::GameMode::Harsh})
        {
            settings->GameMode = mode;
            EXPECT_FALSE(signs->OnInteract(hit, *miner)) << static_cast<int>(mode);
            Engine::Dispatcher::BeforeFrame();
        }
        EXPECT_EQ(opened.size(), 1u);
        EXPECT_EQ(Game::DialogManager::Dialogs().Count(), 0);
        settings->GameMode = Game::GameMode::Creative;
        miner->Player(player);
        EXPECT_TRUE(signs->OnInteract(hit, *miner));
        Engine::Dispatcher::BeforeFrame();
        ASSERT_EQ(Game::DialogManager::Dialogs().Count(), 1);
        auto* dialog = dynamic_cast<Game::SignTextDialog*>(Game::DialogManager::Dialogs()[0].get());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Position(), board);
        EXPECT_EQ(opened.size(), 1u);
    }

    TEST_F(SignSubsystemGlTest, OneLineOfEightCharactersIsPrintedCentredInASixtyFourByTwentyBlock)
    {
        const Vector3 eye(0.5f, 6.6f, 0.5f);
        Write(Point3(2, 5, 2), "ABCDEFGH");
        signs->UpdateTexts(std::vector<Vector3>{eye});
        const auto& record = signs->Records().at(Point3(2, 5, 2));
        ASSERT_EQ(record.TextureSlot, 0);
        EXPECT_FLOAT_EQ(record.TextWidth, 64.0f);
        EXPECT_FLOAT_EQ(record.TextHeight, 16.0f);
        // The line's top is 4 pixels into the row and it is 8 high, centred on x = 32.
        auto ink = InkBounds(*TextPicture(), 0);
        ASSERT_GE(ink[0], 0) << "nothing printed";
        EXPECT_GE(ink[1], 3);
        EXPECT_LE(ink[3], 12);
        EXPECT_GE(ink[0], 0);
        EXPECT_LE(ink[2], 64);
        EXPECT_NEAR((ink[0] + ink[2]) / 2.0f, 32.0f, 3.0f);
        // Nothing else in the texture.
        for (int row = 1; row < SignSubsystem::RowsCount; ++row)
            EXPECT_EQ(InkBounds(*TextPicture(), row)[0], -1) << row;
    }

    TEST_F(SignSubsystemGlTest, TextBlocksKeepTheirAspectAndALineLongerThanARowIsPrintedCut)
    {
        struct Case
        {
            std::array<std::string, 4> Lines;
            float Width, Height;
        };
        // Four short lines make a block four times as wide as high; a line of 24 characters is printed
        // with the 16 a row holds, so the block stays within its row.
        const Vector3 eye(0.0f, 6.0f, 0.0f);
        for (const Case& c : {Case{{"a", "b", "c", "d"}, 128.0f, 32.0f}, Case{{"Hi", "", "", ""}, 32.0f, 8.0f},
                              Case{{"", "twelve chars", "", ""}, 96.0f, 24.0f},
                              Case{{std::string(24, 'W'), "", "", ""}, 128.0f, 32.0f}})
        {
            signs->SetSignData(Point3(1, 5, 1), c.Lines, Plain, "");
            signs->UpdateTexts(std::vector<Vector3>{eye});
            const auto& record = signs->Records().at(Point3(1, 5, 1));
            EXPECT_FLOAT_EQ(record.TextWidth, c.Width) << c.Lines[0] << c.Lines[1];
            EXPECT_FLOAT_EQ(record.TextHeight, c.Height) << c.Lines[0] << c.Lines[1];
        }
        EXPECT_EQ(SignSubsystem::PrintedLine(std::string(24, 'W')), std::u16string(16, u'W'));
        EXPECT_EQ(SignSubsystem::PrintedLine("a\tb\x01"), u"a b");
    }

    TEST_F(SignSubsystemGlTest, ALinkedTextIsPrintedInTheLinkColourAndUnderlined)
    {
        const Vector3 eye(0.0f, 6.0f, 0.0f);
        signs->SetSignData(Point3(1, 5, 1), {"Map", "", "", ""}, {Color(140, 0, 0), {}, {}, {}}, "https://example.org");
        signs->UpdateTexts(std::vector<Vector3>{eye});
        auto picture = TextPicture();
        {
            std::ofstream out("sign_link_texture.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*picture, out, Engine::ImageFileFormat::Png, true);
        }
        int ink = 0;
        int underline = 0;
        for (int y = 0; y < SignSubsystem::RowHeight; ++y)
            for (int x = 0; x < SignSubsystem::TextureWidth; ++x)
            {
                Color c = picture->GetPixel(x, y);
                if (c.A() == 0)
                    continue;
                ++ink;
                // Dark blue whatever the line's colour: no red, no green.
                EXPECT_EQ(c.R(), 0) << x << ", " << y;
                EXPECT_EQ(c.G(), 0) << x << ", " << y;
                // The line of 3 characters fills its block's height (8) from the row's top; the underline
                // runs along its foot, 24 pixels long, below the letters.
                if (y >= 7 && y <= 8)
                    ++underline;
            }
        EXPECT_GT(ink, 20);
        EXPECT_GE(underline, 20);
    }

    TEST_F(SignSubsystemGlTest, TheNearestThirtyTwoSignsGetRowsAndMovesUnderFourCellsLayNothingOut)
    {
        // 33 signs in a line along +X, one cell apart: the farthest gets no row.
        for (int i = 0; i < 33; ++i)
            Write(Point3(i % 11, 5, i / 11), "Sign " + std::to_string(i));
        Write(Point3(0, 5, 30), "Too far");
        const Vector3 eye(0.0f, 5.0f, 0.0f);
        signs->UpdateTexts(std::vector<Vector3>{eye});
        EXPECT_EQ(signs->VisibleRecords().size(), 32u);
        EXPECT_EQ(signs->PrintCount(), 1);
        int withRows = 0;
        for (const auto& [point, record] : signs->Records())
            withRows += record.TextureSlot ? 1 : 0;
        EXPECT_EQ(withRows, 32);
        EXPECT_FALSE(signs->Records().at(Point3(10, 5, 2)).TextureSlot.has_value());
        EXPECT_FALSE(signs->Records().at(Point3(0, 5, 30)).TextureSlot.has_value());

        // Less than 4 cells: nothing happens; then the far sign is near and the farthest lose their rows.
        ++Engine::Time::FrameIndex;
        signs->UpdateTexts(std::vector<Vector3>{eye + Vector3(3.9f, 0.0f, 0.0f)});
        EXPECT_EQ(signs->LastViewPositions(), std::vector<Vector3>{eye});
        ++Engine::Time::FrameIndex;
        signs->UpdateTexts(std::vector<Vector3>{Vector3(0.0f, 5.0f, 20.0f)});
        EXPECT_EQ(signs->PrintCount(), 2);
        EXPECT_TRUE(signs->Records().at(Point3(0, 5, 30)).TextureSlot.has_value());

        // Two views: a move of one view that stays near the other's last place lays nothing out.
        const std::vector<Vector3> two{Vector3(0.0f, 5.0f, 0.0f), Vector3(10.0f, 5.0f, 0.0f)};
        signs->UpdateTexts(two);
        signs->UpdateTexts(std::vector<Vector3>{Vector3(0.0f, 5.0f, 0.0f), Vector3(2.0f, 5.0f, 0.0f)});
        EXPECT_EQ(signs->LastViewPositions(), two);
        signs->UpdateTexts(std::vector<Vector3>{Vector3(0.0f, 5.0f, 0.0f), Vector3(15.0f, 5.0f, 0.0f)});
        EXPECT_EQ(signs->LastViewPositions(),
                  (std::vector<Vector3>{Vector3(0.0f, 5.0f, 0.0f), Vector3(15.0f, 5.0f, 0.0f)}));
    }

    TEST_F(SignSubsystemGlTest, ANewTextOrARemovedBoardLaysTheTextsOutAgain)
    {
        const Vector3 eye(0.0f, 6.0f, 0.0f);
        Change(2, 5, 2, CellValue::Make(StandingA, 0, 0));
        Write(Point3(2, 5, 2), "one");
        signs->UpdateTexts(std::vector<Vector3>{eye});
        EXPECT_FALSE(signs->LastViewPositions().empty());
        Write(Point3(2, 5, 2), "two");
        EXPECT_TRUE(signs->LastViewPositions().empty());
        signs->UpdateTexts(std::vector<Vector3>{eye});
        // A board without a text goes: the layout runs again all the same.
        Change(5, 5, 5, CellValue::Make(StandingA, 0, 0));
        signs->UpdateTexts(std::vector<Vector3>{eye});
        ASSERT_FALSE(signs->LastViewPositions().empty());
        Change(5, 5, 5, 0);
        EXPECT_TRUE(signs->LastViewPositions().empty());
        // The written board goes: its text and its row go with it.
        Change(2, 5, 2, 0);
        EXPECT_TRUE(signs->Records().empty());
        EXPECT_TRUE(std::all_of(signs->TextureSlots().begin(), signs->TextureSlots().end(),
                                [](const Game::SignTextRecord* r) { return r == nullptr; }));
        signs->UpdateTexts(std::vector<Vector3>{eye});
        EXPECT_TRUE(signs->VisibleRecords().empty());
    }

    TEST_F(SignSubsystemGlTest, TheTextsAreDrawnOnTheBoardsSurfacesFacingTheViewer)
    {
        // Two standing boards facing +Z and a wall board on a granite block, all at full light; seen
        // from +Z.
        constexpr int Width = 480;
        constexpr int Height = 320;
        auto target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        Change(1, 5, 2, CellValue::Make(StandingA, 15, 0));
        Change(3, 5, 2, CellValue::Make(StandingB, 15, 0));
        Change(5, 5, 1, GameTests::Granite);
        Change(5, 5, 2, CellValue::Make(WallA, 15, 0));
        // The test world is not lit: the boards' cells are given full light, and their chunk counts as
        // lit and meshed again (a board in a chunk still being lit keeps its last light).
        for (const Point3& p : {Point3(1, 5, 2), Point3(3, 5, 2), Point3(5, 5, 2)})
            terrain->WriteCellUnchecked(p.X, p.Y, p.Z, CellValue::WithLight(terrain->ReadCell(p.X, p.Y, p.Z), 15));
        terrain->ChunkAtCell(1, 2)->State = 6;
        const auto* standing = dynamic_cast<const Game::SurfaceBlockBase*>(Game::BlockRegistry::Block(StandingA));
        const auto* wall = dynamic_cast<const Game::SurfaceBlockBase*>(Game::BlockRegistry::Block(WallA));
        ASSERT_NE(standing, nullptr);
        ASSERT_NE(wall, nullptr);
        EXPECT_GT(wall->GetSurfaceNormal(0).Z, 0.5f);
        signs->SetSignData(Point3(1, 5, 2), {"Post", "office", "", ""}, Plain, "");
        signs->SetSignData(Point3(3, 5, 2), {"Notice", "", "", ""}, {Color(140, 0, 0), Plain[1], Plain[2], Plain[3]},
                           "");
        signs->SetSignData(Point3(5, 5, 2), {"Wall", "sign", "", ""},
                           {Color(0, 0, 96), Color(0, 112, 0), Plain[2], Plain[3]}, "");
        GameTests::TestCamera camera(0, Vector3(3.5f, 6.0f, 5.5f), Vector3(3.5f, 5.5f, 2.5f), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(Width) / Height);
        signs->UpdateTexts(std::vector<Vector3>{camera.ViewPosition()});
        ASSERT_EQ(signs->VisibleRecords().size(), 3u);
        {
            auto text = TextPicture();
            const int row = *signs->Records().at(Point3(3, 5, 2)).TextureSlot;
            int redInk = 0;
            for (int y = row * SignSubsystem::RowHeight; y < (row + 1) * SignSubsystem::RowHeight; ++y)
                for (int x = 0; x < SignSubsystem::TextureWidth; ++x)
                {
                    Color c = text->GetPixel(x, y);
                    redInk += c.A() > 0 && c.R() > c.G() + 40 ? 1 : 0;
                }
            EXPECT_GT(redInk, 10);
        }
        const Color clear(200, 200, 200, 255);
        auto draw = [&]
        {
            Engine::GraphicsDevice::RenderTarget(target);
            Engine::GraphicsDevice::Clear(clear, 1.0f);
            signs->Draw(camera, 50);
            auto image = target->GetImage();
            Engine::GraphicsDevice::RenderTarget(nullptr);
            return image;
        };
        // While the chunk is being lit the boards keep their last light (none yet).
        (void)draw();
        for (const auto* r : signs->VisibleRecords())
            EXPECT_EQ(r->Light, 0);
        terrain->ChunkAtCell(1, 2)->State = 9;
        auto image = draw();
        for (const auto* r : signs->VisibleRecords())
            EXPECT_EQ(r->Light, 15);
        {
            std::ofstream out("signs_drawn.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        // Dark writing on the left half (wall board and notice board face the camera), and red on the
        // notice board in the middle.
        int dark = 0, red = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
            {
                Color c = image->GetPixel(x, y);
                if (c == clear)
                    continue;
                dark += c.R() < 120 && c.G() < 140 ? 1 : 0;
                red += c.R() > c.G() + 40 && c.R() > c.B() + 40 ? 1 : 0;
            }
        EXPECT_GT(dark, 100);
        EXPECT_GT(red, 20);
        // Without texts nothing is drawn.
        for (const Point3& p : {Point3(1, 5, 2), Point3(3, 5, 2), Point3(5, 5, 2)})
            signs->OnBlockRemoved(0, 0, p.X, p.Y, p.Z);
        signs->UpdateTexts(std::vector<Vector3>{camera.ViewPosition()});
        auto empty = draw();
        int drawn = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                drawn += empty->GetPixel(x, y) != clear ? 1 : 0;
        EXPECT_EQ(drawn, 0);
        target->Dispose();
    }
} // namespace SignSubsystemGlTests
