// Feeds arbitrary bytes to the entity library's XML readers: a template database (with value trees
// filled from every object) or a value tree, each saved again after loading. Bad input must end in
// one of the engine's exceptions, never a crash, a hang or an unbounded allocation.
#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "entity/EntityNames.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{
    void Exercise(pugi::xml_node root)
    {
        if (root.child(Entities::Names::TypesElement))
        {
            auto database = Entities::TemplateDatabaseXml::Load(root);
            int filled = 0;
            database->Root()->ForEachNested(nullptr, false, [&](Entities::TemplateObject& object)
                {
                    if (++filled > 200)
                        return false;
                    Entities::ValueTree tree;
                    try
                    {
                        tree.FillFrom(object);
                    }
                    catch (const Engine::Exception&)
                    {
                    }
                    return true;
                });
            Entities::XmlDocument saved;
            Entities::TemplateDatabaseXml::Save(saved.Document().append_child("Templates"), *database);
            Entities::XmlHelpers::SaveXmlToString(saved.Document(), true);
        }
        else
        {
            Entities::ValueTree tree;
            tree.Load(root);
            Entities::XmlDocument saved;
            tree.Save(saved.Document().append_child("Values"));
            Entities::ValueTree again;
            again.Load(saved.Root());
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        Engine::Log::MinimumLogType(Engine::LogType::Error);
        return true;
    }();
    (void)quiet;
    try
    {
        auto document = Entities::XmlHelpers::LoadXmlFromString(std::string_view(reinterpret_cast<const char*>(data), size), false);
        Exercise(document.Root());
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
