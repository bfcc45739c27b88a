// Feeds arbitrary bytes to the binary read archive: reading a graph must end in one of the engine's
// exceptions, never a crash, a hang or an unbounded allocation.
#include "SerializationFuzzTypes.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/BinaryReadArchive.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzTypes::Register();
    if (size == 0)
        return 0;
    // The first byte picks the archive's settings.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    Engine::BinaryReadArchive archive(in);
    archive.SetUseReferences((data[0] & 1) == 0);
    archive.Use7BitIntegers = (data[0] & 2) == 0;
    try
    {
        auto root = archive.Serialize<std::shared_ptr<FuzzTypes::Node>>("Root");
        auto list = archive.Serialize<std::vector<std::shared_ptr<FuzzTypes::Node>>>("List");
        (void)root;
        (void)list;
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
