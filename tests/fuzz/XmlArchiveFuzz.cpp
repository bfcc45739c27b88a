// Feeds arbitrary text to the XML read archive: reading a graph from whatever document pugixml
// accepts must end in one of the engine's exceptions, never a crash, a hang or an unbounded allocation.
#include "SerializationFuzzTypes.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/XmlReadArchive.h"

#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzTypes::Register();
    pugi::xml_document document;
    if (!document.load_buffer(data, size))
        return 0;
    pugi::xml_node root = document.first_child();
    if (!root)
        return 0;
    Engine::XmlReadArchive archive(root);
    try
    {
        auto node = archive.Serialize<std::shared_ptr<FuzzTypes::Node>>("Root");
        auto list = archive.Serialize<std::vector<std::shared_ptr<FuzzTypes::Node>>>("List");
        (void)node;
        (void)list;
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
