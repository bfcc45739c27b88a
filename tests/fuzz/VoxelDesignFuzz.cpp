// Feeds arbitrary bytes to the design loader as a design file: an XML value tree of saved designs,
// read as the game reads design files and worlds' designs. Bad input must end in one of the
// engine's exceptions, never a crash, a hang or an unbounded allocation. Designs that load are then
// worked through everything derived from them, and must save and load back equal.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/VoxelDesign.h"
#include "game/shell/GameTypes.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "tests/fuzz/BlockFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BlockFuzz::InitializeBlocks(true);
    std::vector<std::shared_ptr<Game::VoxelDesign>> designs;
    try
    {
        auto document =
            Entities::XmlHelpers::LoadXmlFromString(std::string_view(reinterpret_cast<const char*>(data), size), false);
        Entities::ValueTree tree;
        tree.Load(document.Root());
        designs = Game::VoxelDesignSubsystem::LoadDesigns(nullptr, tree);
    }
    catch (const Engine::Exception&)
    {
        return 0;
    }
    // The boxes search many splits of the whole cube; a few designs per input keep runs short.
    int heavy = 0;
    for (const auto& design : designs)
    {
        design->GetHash();
        design->GetChain();
        design->GetDescription();
        design->GetHeightCoverage();
        design->GetMainValue();
        design->GetOpaqueFaceMask();
        if (heavy++ < 3)
            design->GetGeometry();
        if (design->GetMainValue() != 0 && heavy <= 3)
        {
            design->GetBox();
            for (int r = 0; r < 4; ++r)
            {
                if (design->GetCollisionBoxes(r).size() > 4 || design->GetEffectBoxes(r).size() > 4)
                    abort();
                design->GetInteractionBoxes(r);
            }
        }
        Game::VoxelDesign again(design->Index, nullptr, *design->Save());
        if (!again.Equals(*design))
            abort();
    }
    return 0;
}
