/*
 * Keeps the cells of a voxel design, edits them, derives facts from them and turns them into saved
 * text and back. Edits of the cells build a fresh array and hand it to SetValues, which checks it,
 * copies it and drops the cached results. The cached queries take the lock, compute on first use
 * and answer from the cache until the next edit. Chain methods follow the weak Next links from one
 * shared design to another, so somebody else has to keep the linked designs alive. Save and the
 * constructor that takes a tree must agree on the keys and on the run-length form of the cells.
 */
#include "game/blocks/VoxelDesign.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/serialization/TextForms.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/PaintableBlockInterface.h"

namespace Game
{
    namespace
    {
        constexpr int minResolution = 2;
        constexpr int maxResolution = 16;

        // Besides the rule itself, the upper bound keeps n * n * n at 4096 or less, so the int
        // products used for sizes and indices can't overflow once this has passed.
        void CheckResolution(int n)
        {
            if (n < minResolution || n > maxResolution)
                throw Engine::ArgumentException("A design's resolution must be 2 to 16.");
        }

        // Explicit ranges keep the answer independent of the locale, and bytes outside ASCII fail
        // every range whether char is signed or not.
        bool IsNameCharacter(char c)
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
        }
    } // namespace

    // Defined here because the header only forward-declares BlockMesh, and destroying the unique
    // pointers needs the complete type.
    DesignGeometry::DesignGeometry() = default;
    DesignGeometry::~DesignGeometry() = default;

    // Leaves the resolution at 0 with no cells. SetValues or Resize has to come first, since edits
    // that keep the resolution pass it on to SetValues, which rejects 0.
    VoxelDesign::VoxelDesign(TerrainSubsystem* terrain) : Terrain(terrain) {}

    VoxelDesign::VoxelDesign(int index, TerrainSubsystem* terrain, const Entities::ValueTree& tree)
        : Terrain(terrain), Index(index)
    {
        // Goes through the checking setter, so a saved name with a forbidden character makes the
        // whole load throw.
        Name(tree.GetValue<std::string>(NameKey, std::string()));
        UseCount = tree.GetValue<int>(UseCountKey);
        int n = tree.GetValue<int>(ResolutionKey);
        InteractionMode(tree.GetValue<int>(InteractionModeKey));
        NextIndex = tree.GetValue<int>(NextIndexKey, -1);
        // The resolution is checked before the cells are made, so that a damaged file never asks for
        // a huge array.
        CheckResolution(n);
        // Starts with empty cells, so data that describes fewer than n^3 cells leaves the rest at
        // 0 without an error.
        std::vector<int> cells(static_cast<std::size_t>(n * n * n), 0);
        std::size_t position = 0;
        std::string_view data = tree.GetValue<std::string>(DataKey);
        std::size_t start = 0;
        // Reads runs of the form count*value separated by commas: with n = 2, "3*0,5*7," gives
        // three empty cells and then five of value 7. After the last part, start is set to size +
        // 1, which ends the loop; start == size still yields one empty part.
        while (start <= data.size())
        {
            std::size_t end = data.find(',', start);
            std::string_view part = data.substr(start, end == std::string_view::npos ? end : end - start);
            start = end == std::string_view::npos ? data.size() + 1 : end + 1;
            // Save puts a comma after the last run too, so an empty part at the end is normal.
            if (part.empty())
                continue;
            std::size_t star = part.find('*');
            // A part needs exactly one star: both "30" and "3*0*1" are refused.
            if (star == std::string_view::npos || part.find('*', star + 1) != std::string_view::npos)
                throw Engine::InvalidOperationException("A saved design's cell data is damaged.");
            int count = Engine::TextForms::ParseInteger<int>(part.substr(0, star));
            int value = Engine::TextForms::ParseInteger<int>(part.substr(star + 1));
            for (int i = 0; i < count; ++i)
            {
                // Tested per cell, so a huge count stops at the end of the array instead of
                // writing past it. A count of zero or less adds nothing.
                if (position >= cells.size())
                    throw Engine::IndexOutOfRangeException("A saved design has more cells than its resolution holds.");
                cells[position++] = value;
            }
        }
        SetValues(n, cells);
    }

    VoxelDesign::~VoxelDesign() = default;

    void VoxelDesign::Name(const std::string& value)
    {
        // An empty name is allowed and means unnamed; it must skip the test because front() and
        // back() are undefined on an empty string.
        if (!value.empty())
        {
            bool valid = value.front() != ' ' && value.back() != ' ' &&
                         std::all_of(value.begin(), value.end(), [](char c) { return IsNameCharacter(c); });
            if (!valid)
                throw Engine::InvalidOperationException(
                    "A design's name may hold only letters, digits and spaces between them.");
        }
        name = value.substr(0, MaxNameLength);
    }

    // The link doesn't own its target. Once the target's last shared pointer is gone, Next()
    // returns null and the chain ends here.
    void VoxelDesign::Next(const std::shared_ptr<VoxelDesign>& value)
    {
        if (value != next.lock())
            cachedHash.reset();
        next = value;
    }

    void VoxelDesign::InteractionMode(int value)
    {
        // The mode is part of the hash but of no other cached result, so the meshes and boxes can
        // stay.
        if (value != interactionMode)
            cachedHash.reset();
        interactionMode = value;
    }

    int VoxelDesign::GetValue(int i) const
    {
        if (i < 0 || static_cast<std::size_t>(i) >= values.size())
            throw Engine::IndexOutOfRangeException("The cell index lies outside the design.");
        return values[static_cast<std::size_t>(i)];
    }

    // Every change of the cells ends here, which is what keeps the caches in step with them. The
    // span must not view this design's own cells, because a vector can't be assigned from a range
    // of itself. Both checks come before the first write, so a refused call leaves the design as
    // it was.
    void VoxelDesign::SetValues(int n, std::span<const int> newValues)
    {
        CheckResolution(n);
        if (newValues.size() != static_cast<std::size_t>(n * n * n))
            throw Engine::ArgumentException("A design needs one value for each of its cells.");
        resolution = n;
        values.assign(newValues.begin(), newValues.end());
        ClearCaches();
    }

    // Each cache needs a mark for "not computed". The masks use -1 because 0 is a valid mask. The
    // main value uses 0, so a design of empty cells works it out again on each call. References
    // and spans handed out earlier point into the storage released here and must not be used
    // afterwards.
    void VoxelDesign::ClearCaches()
    {
        std::lock_guard lock(cacheMutex);
        cachedHash.reset();
        geometry.reset();
        cachedBox.reset();
        collisionBoxes.reset();
        interactionBoxes.reset();
        effectBoxes.reset();
        cachedHeightCoverage.reset();
        mainValue = 0;
        opaqueFaceMask = -1;
        transparentFaceMask = -1;
    }

    void VoxelDesign::Resize(int n)
    {
        CheckResolution(n);
        if (n == resolution)
            return;
        std::vector<int> cells(static_cast<std::size_t>(n * n * n), 0);
        // Only the part common to both sizes is copied. The strides differ: going from 4 to 8,
        // cell (3, 0, 1) moves from index 3 + 16 = 19 to index 3 + 64 = 67. On a design without
        // cells m is 0, and the result is an empty cube.
        int m = std::min(n, resolution);
        for (int z = 0; z < m; ++z)
            for (int y = 0; y < m; ++y)
                for (int x = 0; x < m; ++x)
                    cells[static_cast<std::size_t>(x + n * y + n * n * z)] =
                        values[static_cast<std::size_t>(x + resolution * y + resolution * resolution * z)];
        SetValues(n, cells);
    }

    void VoxelDesign::Shift(const Engine::Point3& offset)
    {
        if (offset.X == 0 && offset.Y == 0 && offset.Z == 0)
            return;
        int n = resolution;
        // Writing into a second array keeps cells from overwriting others not yet moved; places
        // nothing moves into stay 0.
        std::vector<int> cells(values.size(), 0);
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                {
                    // Offsets come from dialogs and captures; wide ones simply move everything out.
                    int64_t tx = int64_t(x) + offset.X, ty = int64_t(y) + offset.Y, tz = int64_t(z) + offset.Z;
                    if (tx < 0 || tx >= n || ty < 0 || ty >= n || tz < 0 || tz >= n)
                        continue;
                    cells[static_cast<std::size_t>(tx + n * ty + n * n * tz)] =
                        values[static_cast<std::size_t>(x + n * y + n * n * z)];
                }
        SetValues(n, cells);
    }

    // Moves each cell by its centre, measured from the middle of the cube, and rounds back to
    // whole cells. For n = 4 the middle is 1.5: a quarter turn about axis 1 takes (0, 0, 0) to
    // (-1.5, -1.5, -1.5), then (1.5, -1.5, -1.5), and so to cell (3, 0, 0). Rounding is needed
    // because truncation would turn a result like 2.9999 into 2.
    std::vector<int> VoxelDesign::Transformed(Engine::Vector3 (*transform)(int, int, Engine::Vector3), int axis,
                                              int steps) const
    {
        int n = resolution;
        float half = static_cast<float>(n) / 2.0f - 0.5f;
        Engine::Vector3 c(half);
        std::vector<int> cells(values.size(), 0);
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                {
                    Engine::Vector3 p = transform(axis, steps, Engine::Vector3(static_cast<float>(x), static_cast<float>(y),
                                                                               static_cast<float>(z)) - c) + c;
                    int tx = static_cast<int>(Engine::MathHelpers::Round(p.X));
                    int ty = static_cast<int>(Engine::MathHelpers::Round(p.Y));
                    int tz = static_cast<int>(Engine::MathHelpers::Round(p.Z));
                    if (tx < 0 || tx >= n || ty < 0 || ty >= n || tz < 0 || tz >= n)
                        continue;
                    cells[static_cast<std::size_t>(tx + n * ty + n * n * tz)] =
                        values[static_cast<std::size_t>(x + n * y + n * n * z)];
                }
        return cells;
    }

    void VoxelDesign::Rotate(int axis, int steps)
    {
        // The remainder keeps the sign of steps, so -1 becomes 3 after the correction. RotatePoint
        // needs this, as its loop does nothing for a negative count. Whole turns return early and
        // keep the caches.
        int s = steps % 4;
        if (s < 0)
            s += 4;
        if (s == 0)
            return;
        SetValues(resolution, Transformed(&RotatePoint, axis, s));
    }

    void VoxelDesign::Mirror(int axis)
    {
        // The lambda captures nothing, so it converts to the plain function pointer that
        // Transformed takes; it drops the step count, which a mirror has no use for.
        SetValues(resolution,
                  Transformed([](int a, int, Engine::Vector3 v) { return MirrorPoint(a, v); }, axis, 0));
    }

    // Applies one quarter turn per step by swapping two components and negating one, which is
    // exact, unlike sines and cosines. About axis 1, (1, 0, 0) goes to (0, 0, 1).
    Engine::Vector3 VoxelDesign::RotatePoint(int axis, int steps, Engine::Vector3 v)
    {
        for (int i = 0; i < steps; ++i)
        {
            if (axis == 0)
                v = Engine::Vector3(v.X, v.Z, -v.Y);
            else if (axis == 1)
                v = Engine::Vector3(-v.Z, v.Y, v.X);
            else
                v = Engine::Vector3(-v.Y, v.X, v.Z);
        }
        return v;
    }

    Engine::Vector3 VoxelDesign::MirrorPoint(int axis, Engine::Vector3 v)
    {
        if (axis == 0)
            return Engine::Vector3(v.X, v.Y, -v.Z);
        return Engine::Vector3(-v.X, v.Y, v.Z);
    }

    void VoxelDesign::Paint(std::optional<int> color)
    {
        std::vector<int> cells(values);
        // Cells whose block doesn't offer the interface keep their value. The blocks get a null
        // terrain here, so a Paint implementation must manage without one.
        for (int& v : cells)
            if (auto* paintable = dynamic_cast<const PaintableBlockInterface*>(BlockRegistry::Block(v)))
                v = paintable->Paint(nullptr, v, color);
        SetValues(resolution, cells);
    }

    int VoxelDesign::GetHash() const
    {
        std::lock_guard lock(cacheMutex);
        if (!cachedHash)
        {
            // Unsigned arithmetic makes overflow wrap with a defined result. The factor grows with
            // the index, so the same values in another order usually hash differently. With n = 2,
            // mode 1 and only cell 1 set to 3, the hash is 2 + 16 + 3 * 114 = 360. The name is
            // left out, so renaming needs no reset.
            uint32_t h = static_cast<uint32_t>(resolution) + 16u * static_cast<uint32_t>(interactionMode);
            for (std::size_t i = 0; i < values.size(); ++i)
                h += static_cast<uint32_t>(values[i]) * (113u * static_cast<uint32_t>(i) + 1u);
            cachedHash = static_cast<int>(h);
        }
        return *cachedHash;
    }

    bool VoxelDesign::Equals(const VoxelDesign& other) const
    {
        if (&other == this)
            return true;
        // The hashes are compared before the cells because a difference settles the matter
        // cheaply; equal hashes prove nothing, so the cells still decide. GetHash releases one
        // design's lock before the other's is taken, so two threads comparing in opposite order
        // can't block each other.
        return resolution == other.resolution && interactionMode == other.interactionMode &&
               GetHash() == other.GetHash() && name == other.name && values == other.values;
    }

    bool VoxelDesign::ChainEquals(const VoxelDesign& other) const
    {
        if (&other == this)
            return true;
        // GetChain isn't const because it hands out shared pointers to changeable designs; nothing
        // is changed here. Both designs must be owned by shared pointers, or shared_from_this
        // throws. Only the members are compared, not where a chain loops back to.
        auto a = const_cast<VoxelDesign*>(this)->GetChain();
        auto b = const_cast<VoxelDesign&>(other).GetChain();
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!a[i]->Equals(*b[i]))
                return false;
        return true;
    }

    int VoxelDesign::GetHeightCoverage() const
    {
        std::lock_guard lock(cacheMutex);
        if (!cachedHeightCoverage)
        {
            int n = resolution;
            // One entry per column holds the height of its topmost cell that isn't see-through, as
            // a fraction of the block; gaps below it don't count.
            std::vector<float> heights(static_cast<std::size_t>(n * n), 0.0f);
            for (int z = 0; z < n; ++z)
                for (int y = 0; y < n; ++y)
                    for (int x = 0; x < n; ++x)
                        if (!IsSeeThroughValue(values[static_cast<std::size_t>(x + n * y + n * n * z)]))
                        {
                            float& h = heights[static_cast<std::size_t>(x + n * z)];
                            h = std::max(h, static_cast<float>(y + 1) / static_cast<float>(n));
                        }
            float sum = 0.0f;
            for (float h : heights)
                sum += h;
            float a = sum / static_cast<float>(n * n);
            // The mean height is scaled by 4.5, rounded and clamped. A full layer a quarter high
            // gives 1.125 and so 1, one half high gives 2.25 and so 2, and a full cube gives 4.5,
            // which is clamped to 3.
            int r = static_cast<int>(Engine::MathHelpers::Round(a * 3.0f * 1.5f));
            cachedHeightCoverage = std::clamp(r, 0, 3);
        }
        return *cachedHeightCoverage;
    }

    bool VoxelDesign::HasEffectBoxes() const
    {
        // A rotation only moves the boxes, so rotation 0 answers for the other three.
        return !GetEffectBoxes(0).empty();
    }

    int VoxelDesign::GetMainValue() const
    {
        std::lock_guard lock(cacheMutex);
        if (mainValue == 0)
        {
            int n = resolution;
            // A list in order of discovery rather than a map: together with the strict comparison
            // below, it lets the first value found win a tie. Whole values are counted, so one
            // content with different data bits counts as different values.
            std::vector<std::pair<int, int>> counts;
            for (int z = 0; z < n; ++z)
                for (int x = 0; x < n; ++x)
                    for (int y = n - 1; y >= 0; --y)
                    {
                        int v = values[static_cast<std::size_t>(x + n * y + n * n * z)];
                        if (v == 0)
                            continue;
                        auto it = std::find_if(counts.begin(), counts.end(), [v](const auto& p) { return p.first == v; });
                        if (it == counts.end())
                            counts.emplace_back(v, 1);
                        else
                            ++it->second;
                        // Leaves only the y loop: each column counts once, for its topmost
                        // non-empty cell.
                        break;
                    }
            int best = 0, bestCount = 0;
            for (const auto& [v, count] : counts)
                if (count > bestCount)
                {
                    best = v;
                    bestCount = count;
                }
            mainValue = best;
        }
        return mainValue;
    }

    // Looks at the outer layer of cells on each side; the caller must hold the lock. A face can
    // have its bit in both masks when its layer is mixed. With the lower half solid and the upper
    // half empty, the opaque mask is 47 (sides and bottom) and the transparent mask is 31 (sides
    // and top).
    void VoxelDesign::ComputeFaceMasks() const
    {
        int n = resolution;
        int opaque = 0, transparent = 0;
        for (int f = 0; f < 6; ++f)
            for (int a = 0; a < n; ++a)
                for (int b = 0; b < n; ++b)
                {
                    int x, y, z;
                    switch (f)
                    {
                    case 0: x = a, y = b, z = n - 1; break;
                    case 1: x = n - 1, y = a, z = b; break;
                    case 2: x = a, y = b, z = 0; break;
                    case 3: x = 0, y = a, z = b; break;
                    case 4: x = a, y = n - 1, z = b; break;
                    default: x = a, y = 0, z = b; break;
                    }
                    if (IsSeeThroughValue(values[static_cast<std::size_t>(x + n * y + n * n * z)]))
                        transparent |= 1 << f;
                    else
                        opaque |= 1 << f;
                }
        opaqueFaceMask = opaque;
        transparentFaceMask = transparent;
    }

    int VoxelDesign::GetOpaqueFaceMask() const
    {
        std::lock_guard lock(cacheMutex);
        if (opaqueFaceMask < 0 || transparentFaceMask < 0)
            ComputeFaceMasks();
        return opaqueFaceMask;
    }

    int VoxelDesign::GetTransparentFaceMask() const
    {
        std::lock_guard lock(cacheMutex);
        if (opaqueFaceMask < 0 || transparentFaceMask < 0)
            ComputeFaceMasks();
        return transparentFaceMask;
    }

    std::string VoxelDesign::GetDescription() const
    {
        static constexpr const char* noInteraction = "Nothing happens when it is used.";
        switch (interactionMode)
        {
        case InteractionSwitch:
        case InteractionConnectedSwitch:
        {
            // A chain of one has nothing to switch to, so such a design is described as doing
            // nothing, even when its Next is itself.
            std::size_t length = const_cast<VoxelDesign*>(this)->GetChain().size();
            if (length <= 1)
                return noInteraction;
            std::string count = std::to_string(length);
            return interactionMode == InteractionSwitch
                       ? "Switches through " + count + " designs when used."
                       : "Switches through " + count + " designs when used, together with the connected ones.";
        }
        case InteractionCircuitA:
            return "Works as an electric button.";
        case InteractionCircuitB:
            return "Works as an electric switch.";
        default:
            return noInteraction;
        }
    }

    std::string VoxelDesign::DefaultName() const
    {
        const int main = GetMainValue();
        if (main == 0)
            return "Design";
        // The name is used only when the block's own index equals the content in the low ten bits
        // of the value.
        const BlockType* block = BlockRegistry::Block(main);
        // A design cell inside a design would ask its own kind for a name again.
        if (!block || block->BlockIndex != (main & 0x3FF) || block->BlockIndex == Contents::Design)
            return "Design";
        return block->GetDisplayName(nullptr, main) + " Design";
    }

    // The set of visited designs ends the walk on any loop, including one that returns to the
    // middle: A, B, C with C linking to B gives A, B, C. The returned pointers keep the designs
    // alive for as long as the caller holds them.
    std::vector<std::shared_ptr<VoxelDesign>> VoxelDesign::GetChain()
    {
        std::vector<std::shared_ptr<VoxelDesign>> chain;
        std::unordered_set<const VoxelDesign*> visited;
        std::shared_ptr<VoxelDesign> d = shared_from_this();
        while (d && visited.insert(d.get()).second)
        {
            chain.push_back(d);
            d = d->Next();
        }
        return chain;
    }

    std::shared_ptr<VoxelDesign> VoxelDesign::Clone() const
    {
        auto copy = std::make_shared<VoxelDesign>(Terrain);
        // A design without cells can be cloned too; SetValues would refuse its resolution of 0.
        if (resolution != 0)
            copy->SetValues(resolution, values);
        copy->Name(name);
        // The copy links to the original's successor, not to a copy of it; CloneChain relinks
        // afterwards. The mode can be written directly because nothing has filled the new design's
        // hash yet.
        copy->next = next;
        copy->interactionMode = interactionMode;
        return copy;
    }

    // Clones each member, links neighbouring copies, then treats the last link separately. For A,
    // B, C with C linking to B, the last copy is linked to the copy of B. The links are weak, so
    // the caller must keep the returned vector or store its pointers, or the copies disappear.
    std::vector<std::shared_ptr<VoxelDesign>> VoxelDesign::CloneChain()
    {
        std::vector<std::shared_ptr<VoxelDesign>> chain = GetChain();
        std::vector<std::shared_ptr<VoxelDesign>> copies;
        copies.reserve(chain.size());
        for (const auto& d : chain)
            copies.push_back(d->Clone());
        for (std::size_t i = 0; i + 1 < copies.size(); ++i)
            copies[i]->Next(copies[i + 1]);
        // The walk ended here, so this is either null, which matches no member and leaves the last
        // copy unlinked, or a member of the chain.
        std::shared_ptr<VoxelDesign> loop = chain.back()->Next();
        for (std::size_t k = 0; k < chain.size(); ++k)
            if (chain[k] == loop)
            {
                copies.back()->Next(copies[k]);
                break;
            }
        return copies;
    }

    // Takes the chain of the first design left and removes its members from the rest. The first
    // design belongs to its own chain, so the list shrinks on each pass and the loop ends. Chains
    // follow the links, so they may contain designs that weren't passed in. Entries must not be
    // null.
    std::vector<std::vector<std::shared_ptr<VoxelDesign>>> VoxelDesign::GroupIntoChains(
        std::span<const std::shared_ptr<VoxelDesign>> designs)
    {
        std::vector<std::shared_ptr<VoxelDesign>> rest(designs.begin(), designs.end());
        std::vector<std::vector<std::shared_ptr<VoxelDesign>>> result;
        while (!rest.empty())
        {
            std::vector<std::shared_ptr<VoxelDesign>> chain = rest.front()->GetChain();
            std::erase_if(rest, [&chain](const std::shared_ptr<VoxelDesign>& d)
                          { return std::find(chain.begin(), chain.end(), d) != chain.end(); });
            result.push_back(std::move(chain));
        }
        return result;
    }

    std::shared_ptr<Entities::ValueTree> VoxelDesign::Save() const
    {
        auto tree = std::make_shared<Entities::ValueTree>();
        if (!name.empty())
            tree->SetValue(NameKey, name);
        tree->SetValue(UseCountKey, UseCount);
        tree->SetValue(ResolutionKey, resolution);
        tree->SetValue(InteractionModeKey, interactionMode);
        // The link is saved as the slot of the next design, so slots must be assigned before
        // saving. Without a link the key is left out, and loading then falls back to -1.
        if (std::shared_ptr<VoxelDesign> n = Next())
            tree->SetValue(NextIndexKey, n->Index);
        std::string data;
        // Joins equal neighbours into runs: the values 0, 0, 0, 5 become "3*0,1*5,". The order is
        // that of the array, so a run may go on across rows and layers.
        for (std::size_t i = 0; i < values.size();)
        {
            std::size_t j = i + 1;
            while (j < values.size() && values[j] == values[i])
                ++j;
            data += std::to_string(j - i);
            data += '*';
            data += std::to_string(values[i]);
            data += ',';
            i = j;
        }
        tree->SetValue(DataKey, data);
        return tree;
    }
} // namespace Game
