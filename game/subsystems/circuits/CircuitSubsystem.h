#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Point3.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class AudioSubsystem;
    class CircuitElement;
    class CircuitStepSet;
    struct CellFace;
    class GameClockSubsystem;
    class Terrain;
    class TerrainChunk;
    class TerrainSubsystem;

    // A connector relative to a mounted element seen from the front; In is the connector towards the
    // block it is mounted on.
    enum class ConnectorDirection : int
    {
        Top = 0,
        Right = 1,
        Bottom = 2,
        Left = 3,
        In = 4,
    };

    // One way in which the element on a cell face can join a neighbour's connector: the neighbour
    // cell's offset (each -1..1), the neighbour element's mounting face, this element's connector face
    // and the neighbour's connector face at the other end.
    class CircuitPath
    {
    public:
        int DX = 0;
        int DY = 0;
        int DZ = 0;
        int NeighborFace = 0;
        int ConnectorFace = 0;
        int NeighborConnectorFace = 0;
    };

    // The electric circuits of a loaded world: turns circuit blocks into elements, links them along
    // the path table and runs them in fixed steps of StepDuration. Only queued elements are simulated.
    class CircuitSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        static constexpr float StepDuration = 0.01f;

        // Entry 5 x mounting face + i: the connector face of index i (0..3), then (i = 4) the connector
        // towards the support.
        static const std::array<int, 30> ConnectorFaceTable;

        // The cells that FindPaths reads, and the terrain subsystem handed to the block types; set by
        // the terrain subsystem when it loads.
        Game::Terrain* WorldCells = nullptr;
        TerrainSubsystem* WorldTerrain = nullptr;
        // Found on Load; read by the elements.
        GameClockSubsystem* GameClock = nullptr;
        AudioSubsystem* Audio = nullptr;

        CircuitSubsystem();
        ~CircuitSubsystem() override;

        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;
        int UpdateOrder() const override { return 0; }
        // Runs the due steps: at most ten per call, time beyond that is dropped.
        void Update(float dt) override;

        // The number of the last simulated step, and its value when the current Update began.
        int CurrentStep() const;
        int FrameStartStep() const;

        CircuitElement* GetElement(int x, int y, int z, int face) const;
        // Schedules one simulation of the element at step; past and current steps are ignored.
        void QueueElement(CircuitElement& element, int step);
        // Schedules the elements that the element's output reaches.
        void QueueConnectedElements(CircuitElement& element, int step);
        void SimulateElement(CircuitElement& element);
        void AddElement(std::unique_ptr<CircuitElement> element);
        void RemoveElement(CircuitElement& element);

        // A cell generated or loaded (its stored value kept), changed (its stored value forgotten), or
        // every element cell of a chunk being discarded.
        void QueueCell(int x, int y, int z);
        void QueueChangedCell(int x, int y, int z);
        void QueueChunkCells(const TerrainChunk& chunk);

        // A float per cell that elements keep across being rebuilt; saved with the world.
        std::optional<float> TryGetStoredElementValue(const Engine::Point3& point) const;
        void SetStoredElementValue(const Engine::Point3& point, float value);
        // The saved text of the stored values: "x,y,z,value;" per entry, at most MaxSavedValues of
        // them. Reading adds to the values held; a malformed entry raises a format error.
        void ReadStoredValues(std::string_view text);
        std::string WriteStoredValues() const;
        static constexpr int MaxSavedValues = 501;

        // The connector face's direction in the frame of an element on the mounting face turned by
        // rotation (0..3); none where the connector face is the mounting face. In is never turned.
        static std::optional<ConnectorDirection> GetConnectorDirection(int mountingFace, int rotation,
                                                                       int connectorFace);
        // Appends the paths through which the element on face of cell (x, y, z) joins a neighbour's
        // connector, in path-table order. Reads only cells, the tables and the blocks' answers, so the
        // terrain worker may call it while the main thread runs the circuits.
        void FindPaths(int x, int y, int z, int face, std::vector<CircuitPath>& list) const;

        // The wire domains with a face within one cell of the changed wire cells: removed, then
        // rebuilt. Run by each step's cell processing.
        void RemoveWireElements();
        void CreateWireElements();

    private:
        class State;
        std::unique_ptr<State> state;

        static constexpr const char* StoredValuesKey = "StoredElementValues";

        void ProcessCellChanges();
        // Appends to group the faces of the wire domain of start that this rebuild has not visited yet.
        void FindWireDomain(const CellFace& start, std::vector<CellFace>& group);

        // Wire domains are handled apart from the other elements when their cells change.
        static bool IsWireElement(const CircuitElement& element);
        std::unique_ptr<CircuitStepSet> AcquireStepSet();
        void ReleaseStepSet(std::unique_ptr<CircuitStepSet> set);
    };
}
