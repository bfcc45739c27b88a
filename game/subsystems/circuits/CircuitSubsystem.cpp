/*
 * Turns circuit blocks in the terrain into linked elements and simulates them in fixed steps. Cell
 * changes collect in PendingCells; before each step ProcessCellChanges removes the elements of
 * those cells, creates new ones and links them along the paths FindPaths reports. Update then
 * simulates the elements queued for that step, and one whose output changed queues its receivers
 * for the next. Queued entries pair an element's address with its serial, and the serial must be
 * checked before the address is used. Stored values are kept per cell, apart from the elements,
 * and go through Load and Save.
 */
#include "game/subsystems/circuits/CircuitSubsystem.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Exceptions.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/circuits/CircuitSubsystemState.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/Terrain.h"

namespace Game
{
    // Five entries per mounting face, so the row of face f starts at 5 * f. BuildPathTable takes
    // the first four as connectors 0..3: face 4 starts at 20 and gives 2, 3, 0, 1. Reordering them
    // changes the order in which FindPaths lists its paths.
    const std::array<int, 30> CircuitSubsystem::ConnectorFaceTable = {
        4, 3, 5, 1, 2, //
        4, 0, 5, 2, 3, //
        4, 1, 5, 3, 0, //
        4, 2, 5, 0, 1, //
        2, 3, 0, 1, 5, //
        2, 1, 0, 3, 4, //
    };

    namespace
    {
        // The four turning directions must stay 0..3, because GetConnectorDirection adds the
        // rotation to them modulo 4. In and None lie outside that range and are handled before the
        // sum.
        constexpr int Top = 0, Right = 1, Bottom = 2, Left = 3, In = 4, None = -1;

        // Mounting face x 6 + connector face.
        const int directionTable[36] = {
            None,   Left,  In,     Right, Top,  Bottom, //
            Right,  None,  Left,   In,    Top,  Bottom, //
            In,     Right, None,   Left,  Top,  Bottom, //
            Left,   In,    Right,  None,  Top,  Bottom, //
            Bottom, Left,  Top,    Right, None, In,     //
            Top,    Left,  Bottom, Right, In,   None,   //
        };

        struct PathSlot
        {
            // Stays false for slots 17 to 19 of each face, since the path through the support has
            // just one kind. FindPaths stops at such a slot.
            bool Filled = false;
            CircuitPath Path;
        };

        // 20 slots per mounting face: slot i x 4 + j for connector i (0..3) and path kind j, and slot 16
        // for the path through the support. Every path follows from the mounting face and the
        // connector face by one rule.
        std::array<PathSlot, 120> BuildPathTable()
        {
            std::array<PathSlot, 120> table{};
            for (int f = 0; f < 6; ++f)
            {
                const Engine::Point3 n = CellFace::FaceToPoint3(f);
                const int opposite = CellFace::OppositeFace(f);
                for (int i = 0; i < 4; ++i)
                {
                    // For f = 1 and i = 2 this reads entry 7, connector face 5, and the four kinds
                    // below go to slots 28 to 31.
                    const int k = CircuitSubsystem::ConnectorFaceTable[static_cast<std::size_t>(5 * f + i)];
                    const Engine::Point3 d = CellFace::FaceToPoint3(k);
                    const int oppositeK = CellFace::OppositeFace(k);
                    const CircuitPath paths[4] = {
                        // Around the outer edge of the support.
                        {d.X - n.X, d.Y - n.Y, d.Z - n.Z, k, k, f},
                        // Straight on in the same plane.
                        {d.X, d.Y, d.Z, f, k, oppositeK},
                        // The same plane, on its other side.
                        {d.X - n.X, d.Y - n.Y, d.Z - n.Z, opposite, k, oppositeK},
                        // The inner corner of the same cell.
                        {0, 0, 0, oppositeK, k, opposite},
                    };
                    for (int j = 0; j < 4; ++j)
                        table[static_cast<std::size_t>(20 * f + 4 * i + j)] = PathSlot{true, paths[j]};
                }
                // Slot 16 is i = 4, j = 0 in the loops of FindPaths, so this path is tried after
                // those of the four edge connectors.
                table[static_cast<std::size_t>(20 * f + 16)] =
                    PathSlot{true, {-n.X, -n.Y, -n.Z, opposite, opposite, f}};
            }
            return table;
        }

        const std::array<PathSlot, 120>& PathTable()
        {
            // Built on the first call and then shared; C++ runs this initialisation once even if
            // several threads arrive together.
            static const std::array<PathSlot, 120> table = BuildPathTable();
            return table;
        }
    }

    // Gives the direction of a connector as seen by an element turned by rotation, or none for the
    // mounting face itself. Mounting face 0 with connector face 1 is Left (3), and rotation 2
    // makes it (3 + 2) % 4 = 1.
    std::optional<ConnectorDirection> CircuitSubsystem::GetConnectorDirection(int mountingFace, int rotation,
                                                                              int connectorFace)
    {
        if (mountingFace < 0 || mountingFace > 5 || connectorFace < 0 || connectorFace > 5)
            throw Engine::IndexOutOfRangeException("");
        const int e = directionTable[6 * mountingFace + connectorFace];
        if (e == None)
            return std::nullopt;
        if (e == In)
            return ConnectorDirection::In;
        // The unsigned sum keeps negative rotations in range: 3 with rotation -1 wraps to 2.
        return static_cast<ConnectorDirection>(
            static_cast<int>((static_cast<unsigned>(e) + static_cast<unsigned>(rotation)) % 4u));
    }

    // Appends the paths on which this face's connectors meet a matching connector of a
    // neighbouring cell. It looks at blocks, not elements, so a path may lead to a cell whose
    // element has not been added yet; AddElement checks for that. The list is not cleared here.
    void CircuitSubsystem::FindPaths(int x, int y, int z, int face, std::vector<CircuitPath>& list) const
    {
        if (!WorldCells)
            return;
        if (face < 0 || face > 5)
            throw Engine::IndexOutOfRangeException("");
        const int value = WorldCells->ReadCell(x, y, z);
        const CircuitBlockInterface* block = state->InterfacesOf(value).Circuit;
        if (!block)
            return;
        const auto& table = PathTable();
        for (int i = 0; i < 5; ++i)
        {
            for (int j = 0; j < 4; ++j)
            {
                const PathSlot& slot = table[static_cast<std::size_t>(20 * face + 4 * i + j)];
                if (!slot.Filled)
                    break;
                const CircuitPath& p = slot.Path;
                // The four kinds of one connector share its connector face, so when the block has
                // no connector there the remaining kinds are skipped too. A missing neighbour
                // below rules out just that one kind.
                auto t1 = block->GetConnectorType(WorldTerrain, value, face, p.ConnectorFace, x, y, z);
                if (!t1)
                    break;
                const int nx = x + p.DX, ny = y + p.DY, nz = z + p.DZ;
                const int neighbourValue = WorldCells->ReadCell(nx, ny, nz);
                const CircuitBlockInterface* neighbour = state->InterfacesOf(neighbourValue).Circuit;
                if (!neighbour)
                    continue;
                auto t2 = neighbour->GetConnectorType(WorldTerrain, neighbourValue, p.NeighborFace,
                                                      p.NeighborConnectorFace, nx, ny, nz);
                if (!t2)
                    continue;
                // Signals can pass in at least one direction.
                const bool compatible = (*t1 != CircuitConnectorType::Input && *t2 != CircuitConnectorType::Output) ||
                                        (*t1 != CircuitConnectorType::Output && *t2 != CircuitConnectorType::Input);
                if (compatible && (block->GetConnectionMask(value) & neighbour->GetConnectionMask(neighbourValue)) != 0)
                    list.push_back(p);
            }
        }
    }
}

namespace Game
{
    CircuitSubsystem::CircuitSubsystem() : state(std::make_unique<State>()) {}

    // Defined here because destroying the state needs State to be a complete type.
    CircuitSubsystem::~CircuitSubsystem() = default;

    void CircuitSubsystem::Load(Entities::ValueTree& values)
    {
        Subsystem::Load(values);
        WorldTerrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        GameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        Audio = Container()->FindSubsystem<AudioSubsystem>(true);
        ReadStoredValues(values.GetValue<std::string>(StoredValuesKey, std::string()));
    }

    void CircuitSubsystem::Save(Entities::ValueTree& values)
    {
        Subsystem::Save(values);
        values.SetValue<std::string>(StoredValuesKey, WriteStoredValues());
    }

    // Reads entries of the form x,y,z,value separated by semicolons. Empty entries are skipped, a
    // malformed one throws, and when a cell appears twice the later value wins. Entries read
    // before a bad one stay in the map.
    void CircuitSubsystem::ReadStoredValues(std::string_view text)
    {
        std::size_t start = 0;
        // The test allows start == size, where the rest is an empty part that gets skipped; the
        // next start is size + 1 and ends the loop.
        while (start <= text.size())
        {
            std::size_t end = text.find(';', start);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view part = text.substr(start, end - start);
            start = end + 1;
            if (part.empty())
                continue;
            std::string_view fields[4];
            std::size_t count = 0, fieldStart = 0;
            while (true)
            {
                const std::size_t comma = part.find(',', fieldStart);
                const std::string_view field =
                    part.substr(fieldStart, comma == std::string_view::npos ? std::string_view::npos : comma - fieldStart);
                // Further fields are counted but not kept, so that an entry with five fields fails
                // the check below instead of writing past the array.
                if (count < 4)
                    fields[count] = field;
                ++count;
                if (comma == std::string_view::npos)
                    break;
                fieldStart = comma + 1;
            }
            if (count != 4)
                throw Engine::FormatException("A stored circuit value must have 4 fields: \"" + std::string(part) + "\"");
            int xyz[3];
            for (int k = 0; k < 3; ++k)
            {
                auto [ptr, ec] = std::from_chars(fields[k].data(), fields[k].data() + fields[k].size(), xyz[k]);
                // The number must fill the whole field: "12a" stops before the end and " 12" does
                // not parse at all.
                if (ec != std::errc() || ptr != fields[k].data() + fields[k].size() || fields[k].empty())
                    throw Engine::FormatException("Bad cell coordinate in a stored circuit value: \"" + std::string(part) +
                                                  "\"");
            }
            float value = 0.0f;
            {
                std::string_view f = fields[3];
                // from_chars takes no leading '+'; the text we write never has one.
                auto [ptr, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
                if (ec != std::errc() || ptr != f.data() + f.size() || f.empty())
                    throw Engine::FormatException("Bad number in a stored circuit value: \"" + std::string(part) + "\"");
            }
            state->StoredElementValues[{xyz[0], xyz[1], xyz[2]}] = value;
        }
    }

    // Writes the form that ReadStoredValues reads: cell (1, -2, 3) with 0.5 becomes "1,-2,3,0.5;".
    // At most MaxSavedValues entries are written.
    std::string CircuitSubsystem::WriteStoredValues() const
    {
        std::string text;
        int written = 0;
        for (const auto& [p, value] : state->StoredElementValues)
        {
            if (written++ == MaxSavedValues)
                break;
            char buffer[64];
            const auto [x, y, z] = p;
            for (int n : {x, y, z})
            {
                auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
                text.append(buffer, r.ptr);
                text += ',';
            }
            // Without a precision, to_chars writes the shortest text that reads back as exactly
            // the same float.
            auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
            text.append(buffer, r.ptr);
            text += ';';
        }
        return text;
    }

    int CircuitSubsystem::CurrentStep() const
    {
        return state->CurrentStep;
    }

    // The step count as it stood when the latest Update began, before that frame's steps ran.
    int CircuitSubsystem::FrameStartStep() const
    {
        return state->FrameStartStep;
    }

    void CircuitSubsystem::Update(float dt)
    {
        State& s = *state;
        s.FrameStartStep = s.CurrentStep;
        // Caps the time owed, so a long frame drops the excess instead of running a long burst of
        // steps.
        s.TimeRemainder = std::min(s.TimeRemainder + dt, 0.1f);
        // The tolerance keeps float rounding from losing a step: ten steps' worth runs ten steps.
        while (s.TimeRemainder >= StepDuration - 1e-6f)
        {
            // Runs before the step number goes up, so that an element added here and queued for
            // CurrentStep + 1 is simulated in the step about to start.
            ProcessCellChanges();
            ++s.CurrentStep;
            s.TimeRemainder = std::max(s.TimeRemainder - StepDuration, 0.0f);
            // The cached set belonged to the step that has just become current. Keeping the
            // pointer would send elements meant for the next step into the set being run.
            s.NextStepSet = nullptr;
            auto it = s.StepSets.find(s.CurrentStep);
            if (it == s.StepSets.end())
                continue;
            // Taken out of the map before it runs. An entry whose serial is no longer live is
            // passed over, because its address may point to a destroyed element.
            std::unique_ptr<CircuitStepSet> set = std::move(it->second);
            s.StepSets.erase(it);
            // Elements queued meanwhile go to later steps, never into this set.
            for (const auto& [element, serial] : set->Order())
                if (s.LiveSerials[serial])
                    SimulateElement(*element);
            ReleaseStepSet(std::move(set));
        }
    }

    std::unique_ptr<CircuitStepSet> CircuitSubsystem::AcquireStepSet()
    {
        if (state->StepSetPool.empty())
            return std::make_unique<CircuitStepSet>();
        std::unique_ptr<CircuitStepSet> set = std::move(state->StepSetPool.back());
        state->StepSetPool.pop_back();
        return set;
    }

    // Clearing before pooling is what lets AcquireStepSet hand out a pooled set as if it were new.
    void CircuitSubsystem::ReleaseStepSet(std::unique_ptr<CircuitStepSet> set)
    {
        set->Clear();
        state->StepSetPool.push_back(std::move(set));
    }

    CircuitElement* CircuitSubsystem::GetElement(int x, int y, int z, int face) const
    {
        auto it = state->ElementsByCellFace.find(CellFace(x, y, z, face));
        return it == state->ElementsByCellFace.end() ? nullptr : it->second;
    }

    // Requests for the current step or an earlier one are dropped, so a running step never grows.
    // From step 7, the earliest step that can be asked for is 8.
    void CircuitSubsystem::QueueElement(CircuitElement& element, int step)
    {
        State& s = *state;
        if (step <= s.CurrentStep)
            return;
        // Only live elements are ever simulated; a request for one that is gone changes nothing.
        const std::uint64_t serial = element.liveSerial;
        if (serial == 0)
            return;
        CircuitStepSet* set;
        // Most requests made while simulating are for the next step, and the cached pointer saves
        // them the map lookup. The set itself stays owned by StepSets.
        if (step == s.CurrentStep + 1 && s.NextStepSet)
            set = s.NextStepSet;
        else
        {
            auto& slot = s.StepSets[step];
            if (!slot)
                slot = AcquireStepSet();
            set = slot.get();
            if (step == s.CurrentStep + 1)
                s.NextStepSet = set;
        }
        set->Add(&element, serial);
    }

    void CircuitSubsystem::QueueConnectedElements(CircuitElement& element, int step)
    {
        for (const CircuitConnection& c : element.Connections())
            if (c.IsOutput())
                QueueElement(*c.NeighborElement, step);
    }

    // Receivers run one step later, so a signal advances one element per step, and a loop of
    // elements spreads over steps instead of recursing.
    void CircuitSubsystem::SimulateElement(CircuitElement& element)
    {
        if (element.Simulate())
            QueueConnectedElements(element, state->CurrentStep + 1);
    }

    // Takes ownership, registers the faces and links the element to the neighbours already
    // registered. Of two joined elements added in one pass, the first finds nobody and the second
    // makes the link, so it is not made twice.
    void CircuitSubsystem::AddElement(std::unique_ptr<CircuitElement> owned)
    {
        State& s = *state;
        CircuitElement& element = *owned;
        // The serial is the element's index in LiveSerials, so the number and the flag pushed next
        // must advance together. It has to be set before the queueing below, as QueueElement
        // ignores serial 0.
        element.liveSerial = s.NextSerial++;
        s.LiveSerials.push_back(true);
        s.Elements.emplace(&element, State::LiveElement{std::move(owned), element.liveSerial});
        for (const CellFace& f : element.CellFaces())
        {
            s.ElementsByCellFace[f] = &element;
            s.PathBuffer.clear();
            FindPaths(f.X, f.Y, f.Z, f.Face, s.PathBuffer);
            for (const CircuitPath& p : s.PathBuffer)
            {
                const CellFace nf(f.X + p.DX, f.Y + p.DY, f.Z + p.DZ, p.NeighborFace);
                // A path may lead to a face with no element yet, or back to another face of this
                // same element; neither makes a link.
                auto neighbourIt = s.ElementsByCellFace.find(nf);
                if (neighbourIt == s.ElementsByCellFace.end() || neighbourIt->second == &element)
                    continue;
                CircuitElement& neighbour = *neighbourIt->second;
                const int value = WorldCells->ReadCell(f.X, f.Y, f.Z);
                const int neighbourValue = WorldCells->ReadCell(nf.X, nf.Y, nf.Z);
                const CircuitBlockInterface* block = s.InterfacesOf(value).Circuit;
                const CircuitBlockInterface* neighbourBlock = s.InterfacesOf(neighbourValue).Circuit;
                if (!block || !neighbourBlock)
                    throw Engine::InvalidCastException("A linked circuit cell holds no circuit block");
                auto type = block->GetConnectorType(WorldTerrain, value, f.Face, p.ConnectorFace, f.X, f.Y, f.Z);
                auto neighbourType = neighbourBlock->GetConnectorType(WorldTerrain, neighbourValue, nf.Face,
                                                                      p.NeighborConnectorFace, nf.X, nf.Y, nf.Z);
                if (!type || !neighbourType)
                    throw Engine::InvalidOperationException("A circuit block answered no connector on a path it joined");
                // Both records are written together, each the mirror of the other. RemoveElement
                // depends on finding the neighbour's record.
                element.Connections().push_back(CircuitConnection{f, p.ConnectorFace, *type, &neighbour, nf,
                                                                  p.NeighborConnectorFace, *neighbourType});
                neighbour.Connections().push_back(CircuitConnection{nf, p.NeighborConnectorFace, *neighbourType,
                                                                    &element, f, p.ConnectorFace, *type});
            }
        }
        // The new element works out its output in the next step and its receivers read it one step
        // later. They are queued here even if that first Simulate reports no change.
        QueueElement(element, s.CurrentStep + 1);
        QueueConnectedElements(element, s.CurrentStep + 2);
        element.OnAdded();
    }

    // An element that is not registered is left alone. After this call the reference is dangling,
    // since the element is destroyed.
    void CircuitSubsystem::RemoveElement(CircuitElement& element)
    {
        State& s = *state;
        auto live = s.Elements.find(&element);
        if (live == s.Elements.end())
            return;
        // Called while the faces and links are still in place. The receivers must also be queued
        // before the links go, as the links are how they are found; they then run without this
        // input.
        element.OnRemoved();
        QueueConnectedElements(element, s.CurrentStep + 1);
        for (const CellFace& f : element.CellFaces())
        {
            auto it = s.ElementsByCellFace.find(f);
            // The face may since have been given to another element, whose entry must stay.
            if (it != s.ElementsByCellFace.end() && it->second == &element)
                s.ElementsByCellFace.erase(it);
        }
        // Takes one mirrored record from the neighbour for each own link, so two links to the same
        // neighbour remove two records.
        for (const CircuitConnection& c : element.Connections())
        {
            auto& list = c.NeighborElement->Connections();
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const CircuitConnection& r) { return r.NeighborElement == &element; });
            if (it != list.end())
                list.erase(it);
        }
        // Step sets may still name it; they hold its serial, which no live element shares.
        s.LiveSerials[element.liveSerial] = false;
        element.liveSerial = 0;
        s.Elements.erase(live);
    }

    void CircuitSubsystem::QueueCell(int x, int y, int z)
    {
        // A pending "forget" stays: a real change of the cell since the last step wins.
        state->PendingCells[Engine::Point3(x, y, z)];
    }

    // Marks the cell's stored value to be forgotten as well, even if QueueCell had already listed
    // the cell without that.
    void CircuitSubsystem::QueueChangedCell(int x, int y, int z)
    {
        state->PendingCells[Engine::Point3(x, y, z)] = true;
    }

    // Queues the cells of the chunk that hold elements now, without forgetting their stored
    // values. For an origin of (32, -16) that is X 32 to 47 and Z -16 to -1; the second origin
    // coordinate is the world's Z.
    void CircuitSubsystem::QueueChunkCells(const TerrainChunk& chunk)
    {
        const int x0 = chunk.Origin.X, z0 = chunk.Origin.Y;
        for (const auto& [face, element] : state->ElementsByCellFace)
            if (face.X >= x0 && face.X <= x0 + 15 && face.Z >= z0 && face.Z <= z0 + 15)
                QueueCell(face.X, face.Y, face.Z);
    }

    // No result means nothing was stored, which callers can tell apart from a stored 0.
    std::optional<float> CircuitSubsystem::TryGetStoredElementValue(const Engine::Point3& point) const
    {
        auto it = state->StoredElementValues.find({point.X, point.Y, point.Z});
        if (it == state->StoredElementValues.end())
            return std::nullopt;
        return it->second;
    }

    void CircuitSubsystem::SetStoredElementValue(const Engine::Point3& point, float value)
    {
        state->StoredElementValues[{point.X, point.Y, point.Z}] = value;
    }

    // Rebuilds the circuitry of the pending cells in two stages: the loop collects what has to go
    // and what replaces it, then the removals and additions are carried out. Elements are replaced
    // even when the new block value would make the same kind.
    void CircuitSubsystem::ProcessCellChanges()
    {
        State& s = *state;
        if (s.PendingCells.Empty())
            return;
        for (const auto& [p, forget] : s.PendingCells.Entries())
        {
            const int value = WorldCells ? WorldCells->ReadCell(p.X, p.Y, p.Z) : 0;
            for (int face = 0; face < 6; ++face)
            {
                auto it = s.ElementsByCellFace.find(CellFace(p.X, p.Y, p.Z, face));
                if (it == s.ElementsByCellFace.end())
                    continue;
                // A cell that held a wire is marked here and one that holds a wire now is marked
                // below, so both count as wire cells. For other elements the set lets one covering
                // several faces be listed once, while the list keeps the order found.
                if (IsWireElement(*it->second))
                    s.WireCells[p] = true;
                else if (s.ElementsToRemoveSet.insert(it->second).second)
                    s.ElementsToRemove.push_back(it->second);
            }
            // Must come before the element is created, so that one reading its stored value while
            // being made does not pick up that of the block it replaces.
            if (forget)
                s.StoredElementValues.erase({p.X, p.Y, p.Z});
            const State::BlockInterfaces& block = s.InterfacesOf(value);
            if (block.Wire)
                s.WireCells[p] = true;
            else if (const CircuitBlockInterface* circuitBlock = block.Circuit)
            {
                auto element = circuitBlock->CreateCircuitElement(*this, value, p.X, p.Y, p.Z);
                // Data naming a face that does not exist makes nothing that could join a circuit.
                if (element && std::any_of(element->CellFaces().begin(), element->CellFaces().end(),
                                           [](const CellFace& f) { return f.Face < 0 || f.Face > 5; }))
                    element.reset();
                // Each pending cell comes once, so it adds at most one element.
                if (element)
                    s.ElementsToAdd.emplace_back(p, std::move(element));
            }
        }
        RemoveWireElements();
        // Old elements leave before new ones arrive, so the additions neither link to an element
        // about to be destroyed nor lose the faces they have just claimed.
        for (CircuitElement* element : s.ElementsToRemove)
            RemoveElement(*element);
        CreateWireElements();
        // Elements of cells changed together link to each other here, as each addition sees those
        // registered before it. The pointers left in the list are empty until it is cleared.
        for (auto& [p, element] : s.ElementsToAdd)
            AddElement(std::move(element));
        s.PendingCells.Clear();
        s.WireCells.Clear();
        s.ElementsToAdd.clear();
        s.ElementsToRemove.clear();
        s.ElementsToRemoveSet.clear();
    }
}
