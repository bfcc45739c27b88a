/*
 * Keeps the text of signs by cell, prints the texts nearest to the players into the rows of one
 * shared texture, and draws those rows over the sign faces. Text arrives through Load or
 * SetSignData; Update picks the visible signs and prints what is new, and Draw only uses that
 * result. An empty lastViewPositions is the signal that the next update must choose again, so
 * changes to the records clear it. The row table and the visible list hold bare pointers into the
 * records, so a record has to leave both before it is erased.
 */
#include "game/subsystems/blocks/containers/SignSubsystem.h"

#include "engine/core/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SamplerState.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/platform/Time.h"
#include "engine/serialization/TextForms.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/SurfaceBlocks.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/world/SignTextDialog.h"
#include "game/online/WebRequests.h"
#include "game/shell/LightingTables.h"
#include "game/shell/SoundHelper.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/view/RenderTargetScope.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        // Gives null for a block that isn't a sign, which lets the drawing skip a record whose
        // cell holds something else at the moment.
        const SurfaceBlockBase* SignBlockOf(int value)
        {
            return dynamic_cast<const SurfaceBlockBase*>(BlockRegistry::Block(value));
        }
    } // namespace

    SignSubsystem::SignSubsystem()
        : renderer2D(std::make_unique<Engine::BatchRenderer2D>()),
          renderer3D(std::make_unique<Engine::BatchRenderer3D>())
    {
    }

    // Defined here, where both batch renderer types are complete, as destroying a unique_ptr
    // needs.
    SignSubsystem::~SignSubsystem() = default;

    // Saved keys count from 1: index 0 is "Line1" and index 3 is "Line4". Saving and loading both
    // build their keys here and in ColorKey, so a change to either affects worlds already saved.
    std::string SignSubsystem::LineKey(int i)
    {
        return "Line" + std::to_string(i + 1);
    }

    std::string SignSubsystem::ColorKey(int i)
    {
        return "Color" + std::to_string(i + 1);
    }

    // Turns a stored line into what is printed: a tab becomes one space, other characters below 32
    // and the character 127 vanish, and the rest is cut to the limit. The cut comes after the
    // filtering, so dropped characters don't use up room. The stored line itself is left as
    // written.
    std::u16string SignSubsystem::PrintedLine(const std::string& line)
    {
        std::u16string text = Engine::TextForms::Utf8ToUtf16(line);
        std::u16string printed;
        for (char16_t c : text)
        {
            if (c == u'\t')
                printed += u' ';
            else if (c >= 32 && c != 127)
                printed += c;
        }
        if (printed.size() > static_cast<size_t>(MaxPrintedCharacters))
            printed.resize(MaxPrintedCharacters);
        return printed;
    }

    std::span<const int> SignSubsystem::HandledBlocks() const
    {
        static constexpr int contents[] = {StandingSignA, WallSignA, StandingSignB, WallSignB};
        return contents;
    }

    // A sign falls when the cell it is fixed to is no longer collidable. The support is found from
    // the sign's own data, so it doesn't matter which neighbour changed.
    void SignSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        Game::TerrainSubsystem* terrain = TerrainSubsystem();
        const int value = terrain->Terrain()->ReadCell(x, y, z);
        const int data = CellValue::Data(value);
        const BlockType* block = BlockRegistry::Block(value);
        Engine::Point3 support;
        if (dynamic_cast<const WallSurfaceBlockBase*>(block))
        {
            // The low two data bits give the face the sign looks out from, and the wall lies the
            // opposite way. For a direction of (0, 0, 1) the support is the cell at z - 1.
            const Engine::Point3 d = CellFace::FaceToPoint3(data & 3);
            support = Engine::Point3(x - d.X, y - d.Y, z - d.Z);
        }
        else if (dynamic_cast<const StandingSurfaceBlockBase*>(block))
            support = Engine::Point3(x, (data & 8) != 0 ? y + 1 : y - 1, z);
        else
            return;
        if (!BlockRegistry::Block(terrain->Terrain()->ReadCell(support.X, support.Y, support.Z))->IsCollidable)
            terrain->DestroyCell(0, x, y, z, 0, false, false);
    }

    bool SignSubsystem::OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner)
    {
        // Signs are read and written by players: a creature that bumps into one neither clicks, nor
        // opens its address in the browser, nor takes the interaction.
        if (miner.Player() == nullptr)
            return false;
        SoundHelper::PlaySound(ClickSoundName, 1.0f, 0.0f, 0.0f);
        const Engine::Point3 point(hit.CellFace.X, hit.CellFace.Y, hit.CellFace.Z);
        // In this mode the interaction counts as handled even if the sign has no address, and the
        // text dialog stays closed.
        if (worldInfo && worldInfo->WorldSettings && worldInfo->WorldSettings->GameMode == GameMode::Checkpoint)
        {
            // A checkpoint world's signs are not written on: one with an address opens it.
            const SignData* data = GetSignData(point);
            if (data && !data->Url.empty())
                WebRequests::OpenUrl(data->Url);
        }
        else if (PlayerComponent* player = miner.Player())
        {
            PlayerGuiComponent* gui = player->PlayerGui();
            DialogManager::ShowDialog(gui ? gui->GuiRoot() : nullptr, std::make_shared<SignTextDialog>(*this, point));
        }
        return true;
    }

    void SignSubsystem::OnBlockRemoved(int, int, int x, int y, int z)
    {
        auto found = records.find(Engine::Point3(x, y, z));
        if (found != records.end())
        {
            SignTextRecord* record = &found->second;
            // Both lists must forget the record before the erase frees it, or the next print or
            // draw would follow a dangling pointer.
            std::replace(textureSlots.begin(), textureSlots.end(), record, static_cast<SignTextRecord*>(nullptr));
            std::erase(visibleRecords, record);
            records.erase(found);
        }
        // Makes the next update choose again even if no view has moved, so a sign that was crowded
        // out can take the freed place.
        lastViewPositions.clear();
    }

    // The pointer leads into the stored record: SetSignData changes the data behind it in place,
    // and removing the block ends its life. Null means the cell has no text.
    const SignData* SignSubsystem::GetSignData(const Engine::Point3& point) const
    {
        auto it = records.find(point);
        return it == records.end() ? nullptr : &it->second;
    }

    void SignSubsystem::SetSignData(const Engine::Point3& point, const std::array<std::string, 4>& lines,
                                    const std::array<Engine::Color, 4>& colors, const std::string& url)
    {
        // Creates the record if the cell has none yet, so the same call serves new signs and
        // rewritten ones.
        SignTextRecord& record = records[point];
        // The new text needs printing: the row the old one had is given up at once.
        std::replace(textureSlots.begin(), textureSlots.end(), &record, static_cast<SignTextRecord*>(nullptr));
        std::erase(visibleRecords, &record);
        // Resetting the whole record also empties its TextureSlot, to match the row given up
        // above. The sign isn't drawn again until an update has listed it and given it a row.
        record = SignTextRecord();
        record.Point = point;
        record.Lines = lines;
        record.Colors = colors;
        record.Url = url;
        lastViewPositions.clear();
    }

    void SignSubsystem::Update(float)
    {
        UpdateTexts();
    }

    std::span<const int> SignSubsystem::DrawOrders() const
    {
        static constexpr int orders[] = {50};
        return orders;
    }

    // Runs per camera, while the list of visible signs is shared by all views and was built by the
    // last update.
    void SignSubsystem::Draw(Camera& camera, int)
    {
        DrawSigns(camera);
    }

    void SignSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        Entities::EntityContainer& container = *Container();
        gameViews = container.FindSubsystem<GameViewsSubsystem>(true);
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        if (Entities::ValueTree* texts = values.FindTree(SignTextsKey))
        {
            for (const Entities::ValueTree::Entry& entry : *texts)
            {
                Engine::Point3 point;
                SignData sign = ReadSavedSign(entry.Value.Tree(), point);
                // The keys of the entries are ignored, since each one carries its own cell. If two
                // name the same cell, the later one replaces the earlier.
                SetSignData(point, sign.Lines, sign.Colors, sign.Url);
            }
        }
        CreateTextTexture();
        // The flag keeps a repeated Load from adding a second handler.
        if (!deviceResetSubscribed)
        {
            // After a device reset the printed rows can't be relied on, so they are all given up
            // and the next update prints them anew.
            deviceResetToken = Engine::GraphicsDevice::DeviceReset.Add([this] { InvalidateTexts(); });
            deviceResetSubscribed = true;
        }
    }

    void SignSubsystem::Save(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Save(values);
        auto texts = std::make_shared<Entities::ValueTree>();
        int n = 0;
        // Entries are numbered "0", "1" and so on in the order of the records. The numbers only
        // keep the keys apart.
        for (const auto& [point, record] : records)
            texts->SetValue(std::to_string(n++), WriteSavedSign(point, record));
        values.SetValue(SignTextsKey, std::move(texts));
    }

    SignData SignSubsystem::ReadSavedSign(const Entities::ValueTree* child, Engine::Point3& point)
    {
        if (child == nullptr)
            throw Engine::FormatException("A saved sign text is not a value tree.");
        // The cell is read without a fallback, unlike the lines, colours and address, which may be
        // absent.
        point = child->GetValue<Engine::Point3>(PointKey);
        SignData sign;
        for (int i = 0; i < 4; ++i)
        {
            sign.Lines[i] = child->GetValue<std::string>(LineKey(i), std::string());
            sign.Colors[i] = child->GetValue<Engine::Color>(ColorKey(i), SignData::DefaultTextColor);
        }
        sign.Url = child->GetValue<std::string>(LinkKey, std::string());
        return sign;
    }

    // Leaves out empty lines, default colours and an empty address. ReadSavedSign fills in the
    // same defaults, so the two must stay in step for a sign to come back unchanged.
    std::shared_ptr<Entities::ValueTree> SignSubsystem::WriteSavedSign(const Engine::Point3& point, const SignData& sign)
    {
        auto child = std::make_shared<Entities::ValueTree>();
        child->SetValue(PointKey, point);
        for (int i = 0; i < 4; ++i)
        {
            if (!sign.Lines[i].empty())
                child->SetValue(LineKey(i), sign.Lines[i]);
            if (sign.Colors[i] != SignData::DefaultTextColor)
                child->SetValue(ColorKey(i), sign.Colors[i]);
        }
        if (!sign.Url.empty())
            child->SetValue(LinkKey, sign.Url);
        return child;
    }

    void SignSubsystem::Dispose()
    {
        if (textTexture)
        {
            textTexture->Dispose();
            textTexture.reset();
        }
        // The handler captures this subsystem, so it must be removed before the subsystem goes
        // away.
        if (deviceResetSubscribed)
        {
            Engine::GraphicsDevice::DeviceReset.Remove(deviceResetToken);
            deviceResetSubscribed = false;
        }
        BlockBehaviourSubsystem::Dispose();
    }

    void SignSubsystem::CreateTextTexture()
    {
        if (textTexture)
            textTexture->Dispose();
        // A new texture holds no text, so rows handed out for an earlier texture, or before there
        // was one, must not count as printed.
        InvalidateTexts();
        font = Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>(FontName);
        textTexture = std::make_shared<Engine::RenderTarget>(
            TextureWidth, TextureHeight, 1, Engine::TextureFormat::Rgba8888, Engine::DepthFormat::None);
    }

    void SignSubsystem::InvalidateTexts()
    {
        // Clears both sides of the link together: a record's TextureSlot is the index at which
        // textureSlots points back to it. Clearing just one side would leave two signs claiming a
        // row, or a row that is never printed.
        lastViewPositions.clear();
        textureSlots.fill(nullptr);
        for (auto& [point, record] : records)
            record.TextureSlot.reset();
    }

    void SignSubsystem::UpdateTexts()
    {
        if (!gameViews)
            return;
        std::vector<Engine::Vector3> positions;
        // A view without an active camera adds no position. If no view has one, the overload below
        // returns at once and keeps the earlier choice.
        for (const auto& view : gameViews->GameViews())
            if (Camera* camera = view->ActiveCamera())
                positions.push_back(camera->ViewPosition());
        UpdateTexts(positions);
    }

    void SignSubsystem::UpdateTexts(std::span<const Engine::Vector3> viewPositions)
    {
        if (viewPositions.empty())
            return;
        bool moved = false;
        for (const Engine::Vector3& position : viewPositions)
        {
            // Compares with the positions of the last rebuild, not of the last frame, so slow
            // movement adds up until it passes the threshold. With no stored positions nothing is
            // near, and the rebuild is forced.
            const bool near = std::any_of(lastViewPositions.begin(), lastViewPositions.end(),
                                          [&](const Engine::Vector3& last)
                                          { return Engine::Vector3::Distance(last, position) < ViewMoveThreshold; });
            moved = moved || !near;
        }
        if (!moved)
            return;
        lastViewPositions.assign(viewPositions.begin(), viewPositions.end());

        visibleRecords.clear();
        for (auto& [point, record] : records)
        {
            const Engine::Vector3 p(static_cast<float>(point.X), static_cast<float>(point.Y),
                                    static_cast<float>(point.Z));
            // The distance to the nearest view counts, so in split screen a sign close to either
            // player qualifies. It stays squared, as the limit it is compared with is squared too.
            float d = std::numeric_limits<float>::max();
            for (const Engine::Vector3& position : viewPositions)
                d = std::min(d, Engine::Vector3::DistanceSquared(p, position));
            if (d <= MaxSquaredDistance)
            {
                record.Distance = d;
                visibleRecords.push_back(&record);
            }
        }
        // Nearest first, so the cut below drops the farthest signs. Signs at equal distance keep
        // the order of the records, which keeps the choice steady.
        std::stable_sort(visibleRecords.begin(), visibleRecords.end(),
                         [](const SignTextRecord* a, const SignTextRecord* b) { return a->Distance < b->Distance; });
        if (visibleRecords.size() > static_cast<size_t>(RowsCount))
            visibleRecords.resize(RowsCount);
        // All chosen signs are stamped before any row is handed out. Otherwise a sign early in the
        // list could take the row of one further down that is also visible.
        const int frame = Engine::Time::FrameIndex;
        for (SignTextRecord* record : visibleRecords)
            record->LastUsedFrame = frame;

        bool changed = false;
        for (SignTextRecord* record : visibleRecords)
        {
            // Already printed; a sign that keeps its row costs nothing here.
            if (record->TextureSlot)
                continue;
            // Empty rows are used first. Only when none is left is a row taken from a sign without
            // this frame's stamp, so the search below never meets a null pointer.
            auto free = std::find(textureSlots.begin(), textureSlots.end(), nullptr);
            if (free == textureSlots.end())
                free = std::find_if(textureSlots.begin(), textureSlots.end(),
                                    [frame](const SignTextRecord* r) { return r->LastUsedFrame != frame; });
            if (free == textureSlots.end())
                continue;
            // The former holder must lose its index, or it would later be drawn with the new
            // sign's text.
            if (*free)
                (*free)->TextureSlot.reset();
            *free = record;
            record->TextureSlot = static_cast<int>(free - textureSlots.begin());
            changed = true;
        }
        if (!changed || !textTexture || !font)
            return;

        RenderTargetScope scope;
        Engine::GraphicsDevice::RenderTarget(textTexture);
        // Wipes every row, so all signs that hold one are printed again below, not just the new
        // ones. That includes signs out of range, which can then return without another print as
        // long as they keep their row.
        Engine::GraphicsDevice::Clear(Engine::Color(0, 0, 0, 0));
        Engine::SolidBatch2D* flatBatch = renderer2D->GetSolidBatch(0);
        Engine::TextBatch2D* fontBatch = renderer2D->GetTextBatch(font, 1);
        for (SignTextRecord* record : textureSlots)
            if (record)
                RenderSignText(*fontBatch, *flatBatch, *record);
        renderer2D->Flush(true, INT_MAX);
        ++printCount;
    }

    void SignSubsystem::RenderSignText(Engine::TextBatch2D& fontBatch, Engine::SolidBatch2D& flatBatch,
                                       SignTextRecord& record)
    {
        if (!record.TextureSlot)
            return;
        std::vector<std::pair<std::u16string, Engine::Color>> lines;
        for (int i = 0; i < 4; ++i)
        {
            // Lines with nothing to print are left out and the others close up. The colour is
            // paired with its line here, before the indexes shift.
            std::u16string printed = PrintedLine(record.Lines[i]);
            if (!printed.empty())
                lines.emplace_back(std::move(printed), record.Colors[i]);
        }
        if (lines.empty())
            return;
        size_t longest = 0;
        for (const auto& line : lines)
            longest = std::max(longest, line.first.size());
        const float w = static_cast<float>(CharacterSize * longest);
        const float h = static_cast<float>(CharacterSize * lines.size());
        // Widens or heightens the text area to a ratio of 4 to 1. In units of CharacterSize, two
        // lines of up to 12 characters measure 12 by 2 and get an area of 12 by 3; two lines of up
        // to 5 measure 5 by 2 and get 8 by 2.
        float width = w;
        float height = w / 4.0f;
        if (w / h < 4.0f)
        {
            width = 4.0f * h;
            height = h;
        }
        const bool link = !record.Url.empty();
        const int slot = *record.TextureSlot;
        // The font is scaled so that a line is one layout line high.
        const float scale = CharacterSize / (font->GlyphHeight * font->Scale);
        for (size_t k = 0; k < lines.size(); ++k)
        {
            const float x = width / 2.0f;
            // The row's top, plus the line's place in the block, plus half the spare height. In
            // the 12 by 3 case above, the two lines start half a character below the top of the
            // row.
            const float y = static_cast<float>(CharacterSize * k + RowHeight * slot) + (height - h) / 2.0f;
            // An address overrides the colours chosen for the lines, and the underline below
            // matches it.
            const Engine::Color color = link ? LinkColor : lines[k].second;
            fontBatch.QueueText(lines[k].first, Engine::Vector2(x, y), 0.0f, color,
                                Engine::TextAnchor::HorizontalCenter, Engine::Vector2(scale, scale));
            if (link)
            {
                // Half the line's width, counting each character as CharacterSize wide, so the
                // underline is centred on x like the text.
                const float half = static_cast<float>((CharacterSize * static_cast<int>(lines[k].first.size())) / 2);
                flatBatch.QueueLine(Engine::Vector2(x - half, y + CharacterSize),
                                    Engine::Vector2(x + half, y + CharacterSize), 0.0f, LinkColor);
            }
        }
        // DrawSigns needs the size of the used area to map just that part of the row onto the
        // sign.
        record.TextWidth = width;
        record.TextHeight = height;
    }

    void SignSubsystem::DrawSigns(Camera& camera)
    {
        if (visibleRecords.empty() || !textTexture)
            return;
        Game::Terrain& terrain = *TerrainSubsystem()->Terrain();
        Engine::TexturedBatch3D* batch = renderer3D->GetTexturedBatch(
            textTexture, false, 0, Engine::DepthStencilState::ReadOnly(), Engine::RasterizerState::CullNone(),
            Engine::BlendState::PremultipliedAlpha(), Engine::SamplerState::LinearClamp());
        const Engine::Vector3 eye = camera.ViewPosition();
        for (SignTextRecord* record : visibleRecords)
        {
            // Without a row there is nothing printed to show.
            if (!record->TextureSlot)
                continue;
            const Engine::Point3& point = record->Point;
            const int value = terrain.ReadCell(point.X, point.Y, point.Z);
            const SurfaceBlockBase* sign = SignBlockOf(value);
            if (!sign)
                continue;
            const int data = CellValue::Data(value);
            const BlockMesh& mesh = sign->GetSurfaceMesh(data);
            if (mesh.Indices.Count() == 0)
                continue;
            const TerrainChunk* chunk = terrain.ChunkAtCell(point.X, point.Z);
            // The light is taken from the cell only once the chunk has reached this state. Before
            // that the sign keeps the last light it recorded, so it doesn't flicker while the
            // chunk is being rebuilt.
            if (chunk && chunk->State >= 7)
                record->Light = CellValue::Light(value);
            const float f = LightingTables::LightIntensity(record->Light);
            const Engine::Color color(f, f, f);
            const float slot = static_cast<float>(*record->TextureSlot);
            const float uLeft = 0.0f;
            const float uRight = record->TextWidth / TextureWidth;
            const float vTop = slot / RowsCount;
            // The bottom edge is the row's index plus the used share of its height. A text half a
            // row high in row 2 runs from 2 / RowsCount to 2.5 / RowsCount.
            const float vBottom = (slot + record->TextHeight / RowHeight) / RowsCount;
            const Engine::Vector3 normal = sign->GetSurfaceNormal(data);
            const Engine::Vector3 p(static_cast<float>(point.X), static_cast<float>(point.Y),
                                    static_cast<float>(point.Z));
            // How far the eye is in front of the sign, measured along its normal from the cell's
            // centre.
            const float d = Engine::Vector3::Dot(eye - (p + Engine::Vector3(0.5f, 0.5f, 0.5f)), normal);
            // Lifts the text off the surface so the two don't fight in the depth buffer. The gap
            // grows with distance, where depth is coarser: 0.1 at a distance of 10, and never
            // below 0.005, which also covers an eye behind the sign.
            const Engine::Vector3 shift = std::max(0.01f * d, 0.005f) * normal;
            auto corner = [&](int index, Engine::Vector3& position, Engine::Vector2& uv)
            {
                const BlockMeshVertex& v = mesh.Vertices[mesh.Indices[index]];
                position = v.Position + p + shift;
                // The mesh's own coordinates from 0 to 1 are stretched over the printed area, so
                // the text fills the face whatever its length.
                uv = Engine::Vector2(uLeft + (uRight - uLeft) * v.TextureCoordinates.X,
                                     vTop + (vBottom - vTop) * v.TextureCoordinates.Y);
            };
            // Takes the indices in threes; an incomplete triangle at the end is ignored.
            for (int i = 0; i + 2 < mesh.Indices.Count(); i += 3)
            {
                Engine::Vector3 p1, p2, p3;
                Engine::Vector2 t1, t2, t3;
                corner(i, p1, t1);
                corner(i + 1, p2, t2);
                corner(i + 2, p3, t3);
                batch->QueueTriangle(p1, p2, p3, t1, t2, t3, color);
            }
        }
        // The signs are only queued in the loop and drawn here together, with this camera's
        // matrix.
        renderer3D->Flush(camera.ViewProjectionMatrix(), true, INT_MAX);
    }
} // namespace Game
