/*
 * Creates one object per block class, fills its fields from a text table and answers lookups by
 * content index, name and crafting id. Initialize queues the work as start-up steps that build on
 * each other: the classes are registered, CreateBlocks makes the table, LoadProperties sets the
 * fields, the blocks initialise themselves and CollectCategories gathers the catalogue's
 * categories. The methods share one static Table, and CreateBlocks also fills the lookup arrays
 * indexed by content index. Pointers, spans and names handed out refer to the current table, so
 * they should not be kept across another CreateBlocks.
 */
#include "game/blocks/BlockRegistry.h"

#include "game/blocks/FoodType.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/media/ContentCache.h"
#include "engine/serialization/TypeCache.h"
#include "engine/serialization/ValueTextConverter.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/shapes/FluidBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/blocks/shapes/LadderBlock.h"
#include "game/shell/FrameTaskQueue.h"

namespace Game
{
    void ClearSpriteItemMeshes();

    namespace
    {
        // The property table: "\r" is dropped (so tables saved with CR LF line ends read the same),
        // a value starting with '@' names a block class whose content index it stands for ('@' alone:
        // the line's own block).
        constexpr char removedCharacter = '\r';
        constexpr char referenceMarker = '@';
        constexpr std::string_view unnamedLine = "(unnamed line)";

        // These come first in the category list, in this order. The stated size must match the
        // number of names, as a larger one would add empty categories.
        constexpr std::array<std::string_view, 14> fixedCategories{
            "Terrain", "Minerals",  "Plants", "Construction", "Items",   "Tools", "Weapons",
            "Clothes", "Electrics", "Food",   "Spawner Eggs", "Painted", "Dyed",  "Fireworks"};

        // The lists of blocks, fluids, class names and role names run side by side: position i in
        // each belongs to content index i, and they have the same length.
        struct Table
        {
            // What the type registry's factories made; the table entries point into them.
            std::vector<std::shared_ptr<void>> owners;
            // Holds no null once built, since an index without a class of its own repeats block 0.
            std::vector<BlockType*> blocks;
            // Null where the block is not a fluid and where no class uses the index.
            std::vector<FluidBlock*> fluids;
            std::vector<std::string> classNames;
            // The second name of a class that plays a role known by another name; empty for most.
            std::vector<std::string> roleNames;
            // Empty from CreateBlocks until CollectCategories has run.
            std::vector<std::string> categories;
            // Class names, then the role names no class has, to the blocks; the first of a name wins.
            std::map<std::string, BlockType*, std::less<>> byName;
            // Rises when the table is built and when properties are loaded, so that whoever keeps
            // something derived from the blocks can tell that it is out of date.
            int version = 0;
        };

        Table& RegistryTable()
        {
            // Made at the first call, so it is ready even for code that runs while other static
            // objects are still being constructed.
            static Table table;
            return table;
        }

        // Cuts at the last "::", so "A::B::C" gives "C", and a name without one is returned whole.
        std::string ShortName(std::string_view fullName)
        {
            std::size_t colon = fullName.rfind("::");
            return std::string(colon == std::string_view::npos ? fullName : fullName.substr(colon + 2));
        }

        Engine::Type ClassOf(const BlockType& block)
        {
            // typeid on a reference to a polymorphic object gives the class it was made as, not
            // BlockType. The result can be null for a class the registry does not know; ClassName
            // checks for that.
            return Engine::TypeCache::FindType(std::type_index(typeid(block)));
        }

        // Keeps empty parts, as their position carries the column: "a;;b" gives "a", "" and "b",
        // and "a;" gives "a" and "". There is at least one part, even for empty text. The parts
        // are views, so the text must outlive them.
        std::vector<std::string_view> Split(std::string_view text, char separator)
        {
            std::vector<std::string_view> parts;
            std::size_t start = 0;
            while (true)
            {
                std::size_t end = text.find(separator, start);
                parts.push_back(
                    text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
                if (end == std::string_view::npos)
                    return parts;
                start = end + 1;
            }
        }

        // The field a column of the table sets in one block class, found once per class.
        struct ColumnField
        {
            // Null after a search that found no such field.
            const Engine::PropertyInfo* Property = nullptr;
            // The class that declares the field, which may be a base of the block's class.
            Engine::Type DeclaringType = nullptr;
            // Set after the search even when it failed, so a null Property is not searched for
            // again.
            bool Found = false;
        };

        const ColumnField& FindColumnField(std::vector<ColumnField>& fields, std::size_t j, Engine::Type type,
                                           std::string_view column)
        {
            // The list belongs to one class and has one entry per column, so j must be below the
            // number of columns; LoadProperties sizes the list before calling.
            ColumnField& field = fields[j];
            if (!field.Found)
            {
                field.Property = type ? type->FindProperty(column, &field.DeclaringType) : nullptr;
                field.Found = true;
            }
            return field;
        }

        // Stores one value of the table into a field of the block, of the given class.
        void SetField(BlockType& block, Engine::Type type, const ColumnField& field, std::string_view column,
                      std::string_view value)
        {
            const Engine::PropertyInfo* property = field.Property;
            // Also catches a block whose class is unknown: FindColumnField then leaves Property
            // null, and type is not used past this check.
            if (!property || !property->Set)
                throw Engine::InvalidOperationException("Block class \"" + ShortName(type ? type->FullName : "") +
                                                        "\" has no field \"" + std::string(column) + "\".");
            // dynamic_cast to void* gives the start of the complete object, which is what type
            // describes. CastTo then finds the part that declares the field; with several base
            // classes that part can lie at another address, and the setter would otherwise write
            // to the wrong place.
            void* object = type->CastTo(dynamic_cast<void*>(&block), field.DeclaringType);
            // Reading the first character needs a value that is not empty; LoadProperties passes
            // no empty ones.
            if (value.front() == referenceMarker)
            {
                std::string_view name = value.substr(1);
                // All blocks exist before the first line is read, so a line may refer to a block
                // described further down. Role names work here as well as class names.
                BlockType* referenced = name.empty() ? &block : BlockRegistry::FindByName(name, false);
                if (!referenced)
                    throw Engine::InvalidOperationException("The property table refers to an unknown block class \"" +
                                                            std::string(name) + "\".");
                // The setter gets the value through an untyped pointer, so handing it an int for a
                // field of another type would misread memory.
                if (property->PropertyType != Engine::RequireType<int>())
                    throw Engine::InvalidCastException("The block reference in column \"" + std::string(column) +
                                                       "\" needs an integer field.");
                int index = referenced->BlockIndex;
                property->Set(object, &index);
                return;
            }
            if (!property->PropertyType->Factory)
                throw Engine::InvalidOperationException("The field \"" + std::string(column) +
                                                        "\" cannot be set from text.");
            // The factory makes a value of the field's type, the converter fills it in place and
            // the setter takes it by address; this way the code handles any field type that has a
            // factory.
            std::shared_ptr<void> converted = property->PropertyType->Factory();
            Engine::ValueTextConverter::FromText(property->PropertyType, value, converted.get());
            property->Set(object, converted.get());
        }
    } // namespace

    // Apart from the device-reset subscription, this just queues work. The steps need the order in
    // which they are added: the table needs the registered classes, and the properties need the
    // table.
    void BlockRegistry::Initialize()
    {
        // Calling Initialize again must not add a second handler, or the sprite meshes would be
        // cleared more than once per reset.
        static std::once_flag subscribed;
        std::call_once(subscribed, [] { Engine::GraphicsDevice::DeviceReset.Add([] { ClearSpriteItemMeshes(); }); });
        // The returned list is dropped; the call is made for the registration that happens on its
        // first use.
        FrameTaskQueue::Add("Block classes", [] { BlockClasses::All(); });
        FrameTaskQueue::Add("Block table", [] { CreateBlocks(BlockClasses::All()); });
        FrameTaskQueue::Add("Block properties",
                            []
                            {
                                std::string name(PropertiesContentName);
                                std::string text = Engine::ContentCache::Get<std::string>(name);
                                // The text is a copy of its own, so the cache can let go of the
                                // content before it is parsed.
                                Engine::ContentCache::Unload(name);
                                LoadProperties(text);
                                // One step per table entry (unused indexes repeat entry 0), so that a failing block
                                // stops start-up with its class named in the step.
                                for (BlockType* block : GetBlocks())
                                    FrameTaskQueue::Add("Block " + std::string(ClassName(*block)),
                                                        [block] { block->Initialize(); });
                            });
        FrameTaskQueue::Add("Block categories", [] { CollectCategories(); });
    }

    // The position is the content index. Block 0 appears again at each unused index, so a loop
    // over the span can meet it more than once.
    std::span<BlockType* const> BlockRegistry::GetBlocks()
    {
        return RegistryTable().blocks;
    }

    int BlockRegistry::TableVersion()
    {
        return RegistryTable().version;
    }

    // Callers must check entries for null, as the span covers all content indexes of the table and
    // not the fluids alone.
    std::span<FluidBlock* const> BlockRegistry::GetFluidBlocks()
    {
        return RegistryTable().fluids;
    }

    std::span<const std::string> BlockRegistry::GetCategories()
    {
        return RegistryTable().categories;
    }

    std::string_view BlockRegistry::ClassName(const BlockType& block)
    {
        const Table& table = RegistryTable();
        // Compares addresses, not names. Block 0 is found at position 0, before its repeats. A
        // block outside the table, such as one not made by CreateBlocks, falls through to the type
        // registry.
        for (std::size_t i = 0; i < table.blocks.size(); ++i)
            if (table.blocks[i] == &block)
                return table.classNames[i];
        Engine::Type type = ClassOf(block);
        if (!type)
            throw Engine::InvalidOperationException("The block's class is not registered.");
        // Registered full names live as long as the process.
        std::string_view fullName = type->FullName;
        // Cut here rather than with ShortName, because that returns a new string and a view of it
        // would point to freed memory.
        std::size_t colon = fullName.rfind("::");
        return colon == std::string_view::npos ? fullName : fullName.substr(colon + 2);
    }

    BlockType* BlockRegistry::FindByName(std::string_view name, bool throwIfMissing)
    {
        // The match is exact, including case. The map's transparent comparison lets it be searched
        // with a view, without building a string first.
        const Table& table = RegistryTable();
        auto found = table.byName.find(name);
        if (found != table.byName.end())
            return found->second;
        if (throwIfMissing)
            throw Engine::InvalidOperationException("No block class is named \"" + std::string(name) + "\".");
        return nullptr;
    }

    // Goes through the table in order of content index and returns an empty list when nothing
    // matches. The comparison is made per table entry, not per distinct block.
    std::vector<BlockType*> BlockRegistry::FindByCraftingId(std::string_view craftingId)
    {
        std::vector<BlockType*> result;
        for (BlockType* block : RegistryTable().blocks)
            if (block->CraftingId == craftingId)
                result.push_back(block);
        return result;
    }

    // Adds wear to an item value and returns the value to use from then on. A negative durability
    // means the item does not wear, and the value comes back unchanged.
    int BlockRegistry::DamageItem(int value, int amount)
    {
        const BlockType* block = Block(value);
        if (block->Durability < 0)
            return value;
        int n = block->GetDataCounter(value) + amount;
        // The item survives reaching its durability exactly: with a durability of 10 and a counter
        // of 9, an amount of 1 gives 10 and the item stays, while an amount of 2 gives 11 and
        // yields the destruction value.
        if (n <= block->Durability)
            return block->SetDataCounter(value, n);
        return block->GetDamageDestructionValue(value);
    }

    // Works on local lists until the new table is complete. The checks of the class list all come
    // before the first write to shared state, so a rejected list leaves the previous table in use.
    void BlockRegistry::CreateBlocks(std::span<const BlockClass> classes)
    {
        Engine::Type blockType = BlockType::ReflectedType();
        // Ordered by index, so the last entry gives the highest index in use.
        std::map<int, std::pair<BlockType*, std::string>> byIndex;
        std::map<int, std::string> roles;
        std::vector<std::shared_ptr<void>> owners;
        for (const BlockClass& blockClass : classes)
        {
            std::string name = blockClass.Type ? ShortName(blockClass.Type->FullName) : std::string("(none)");
            // The tests run from left to right, so the type is known to exist before its factory
            // and base classes are looked at.
            if (!blockClass.Type || !blockClass.Type->Factory || !blockClass.Type->IsSubclassOf(blockType))
                throw Engine::InvalidOperationException("\"" + name + "\" is not a block class that can be made.");
            if (blockClass.Index < 0 || blockClass.Index > 1023)
                throw Engine::InvalidOperationException("The content index of block class \"" + name +
                                                        "\" is outside 0..1023.");
            if (byIndex.count(blockClass.Index))
                throw Engine::InvalidOperationException("Block class \"" + name + "\" repeats content index " +
                                                        std::to_string(blockClass.Index) + ".");
            std::shared_ptr<void> owner = blockClass.Type->Factory();
            // The factory's pointer is to the whole object and has lost its type. It must be moved
            // to the BlockType part before the static_cast, which does no adjusting of its own
            // when it starts from void*.
            auto* block = static_cast<BlockType*>(blockClass.Type->CastTo(owner.get(), blockType));
            block->BlockIndex = blockClass.Index;
            owners.push_back(std::move(owner));
            byIndex.emplace(blockClass.Index, std::make_pair(block, name));
            if (!blockClass.RoleName.empty())
                roles.emplace(blockClass.Index, std::string(blockClass.RoleName));
        }
        // Block 0 stands in for all unused indexes below, so the table cannot be built without it.
        if (!byIndex.count(0))
            throw Engine::InvalidOperationException("No block class has content index 0.");

        // Classes at indexes 0, 1 and 5 give 6 entries, of which 2, 3 and 4 are then filled with
        // block 0.
        std::size_t size = static_cast<std::size_t>(byIndex.rbegin()->first) + 1;
        std::vector<BlockType*> blocks(size, nullptr);
        std::vector<FluidBlock*> fluids(size, nullptr);
        std::vector<std::string> classNames(size);
        std::vector<std::string> roleNames(size);
        for (auto& [index, role] : roles)
            roleNames[static_cast<std::size_t>(index)] = role;
        for (auto& [index, entry] : byIndex)
        {
            blocks[static_cast<std::size_t>(index)] = entry.first;
            // The cast gives null for a block that is not a fluid, and that null is what marks it.
            fluids[static_cast<std::size_t>(index)] = dynamic_cast<FluidBlock*>(entry.first);
            classNames[static_cast<std::size_t>(index)] = entry.second;
        }
        // Unused indexes behave as content 0 (their BlockIndex reads 0), but are not fluids.
        for (std::size_t i = 0; i < size; ++i)
            if (!blocks[i])
            {
                blocks[i] = blocks[0];
                classNames[i] = classNames[0];
            }

        Table& table = RegistryTable();
        // The lookup arrays are filled to their full length, also past the table's end, so any
        // index within them leads to a block. With a table of 6 entries, slot 7 gets block 0.
        for (std::size_t i = 0; i < blockLookup.size(); ++i)
        {
            blockLookup[i] = i < size ? blocks[i] : blocks[0];
            fluidLookup[i] = i < size ? fluids[i] : fluids[0];
            // Comes after fluidLookup is set, which it reads. Casting a null pointer gives null,
            // so slots without a fluid need no test of their own here or in the next line.
            fluidLikeLookup[i] = dynamic_cast<FluidLikeBlock*>(fluidLookup[i]);
            opaqueFluidLookup[i] = dynamic_cast<OpaqueFluidBlock*>(fluidLookup[i]) != nullptr;
            ladderLookup[i] = dynamic_cast<LadderBlock*>(blockLookup[i]) != nullptr;
        }
        // emplace leaves an existing name alone. Class names therefore have to go in before role
        // names: in the other order, a role could hide the class that really bears the name. The
        // repeats of block 0 change nothing, as they carry its name and its pointer.
        std::map<std::string, BlockType*, std::less<>> byName;
        for (std::size_t i = 0; i < size; ++i)
            byName.emplace(classNames[i], blocks[i]);
        for (std::size_t i = 0; i < size; ++i)
            if (!roleNames[i].empty())
                byName.emplace(roleNames[i], blocks[i]);
        table.byName = std::move(byName);
        table.blocks = std::move(blocks);
        table.fluids = std::move(fluids);
        table.classNames = std::move(classNames);
        table.roleNames = std::move(roleNames);
        // The old categories came from the old blocks; CollectCategories has to run again for the
        // new ones.
        table.categories.clear();
        // Replaced after the lookups and lists already point to the new blocks, because this
        // releases the table's hold on the old ones.
        table.owners = std::move(owners);
        ++table.version;
    }

    // The table is text, one line a block, fields split at ';' (empty fields keep their place). The
    // first line names the columns: its first field is ignored, the others are field names of the
    // block classes. Every other line gives a class name and then the values in column order; an
    // empty value keeps the field's default, a line without a class name is skipped, and every
    // block of the table needs exactly one line. Values are read by the type registry's text
    // converter for the field's type; '@' stands for content indexes as said above.
    void BlockRegistry::LoadProperties(std::string_view text)
    {
        // Raised before reading starts, so a load that stops halfway with an error, after changing
        // some fields, still counts as a change.
        ++RegistryTable().version;
        // The lines, names and values below are views into this copy, so it must not change or go
        // away before the function ends.
        std::string cleaned(text);
        cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), removedCharacter), cleaned.end());
        std::vector<std::string_view> lines;
        // Blank lines are dropped, which also covers the empty part after a final line end.
        for (std::string_view line : Split(cleaned, '\n'))
            if (!line.empty())
                lines.push_back(line);
        if (lines.empty())
            throw Engine::InvalidOperationException("The property table has no header.");

        std::vector<std::string_view> header = Split(lines[0], ';');
        // Skipping one entry is possible for any header, since Split returns at least one part.
        std::span<const std::string_view> columns = std::span(header).subspan(1);
        // Keyed by block and not by name, so a class described once by its class name and once by
        // its role name is also caught as a repeat.
        std::unordered_set<const BlockType*> described;
        std::unordered_map<Engine::Type, std::vector<ColumnField>> fieldsByClass;
        for (std::size_t l = 1; l < lines.size(); ++l)
        {
            std::vector<std::string_view> fields = Split(lines[l], ';');
            std::string_view name = fields[0];
            // A header of "Name;A;B" has two columns, so "X;1;" with its three fields is accepted
            // and "X;1" is not. The count is checked before the name, so a line without a name
            // needs the full number of fields too.
            if (fields.size() != columns.size() + 1)
                throw Engine::InvalidOperationException(
                    "The property table line of \"" + std::string(name.empty() ? unnamedLine : name) + "\" has " +
                    std::to_string(fields.size()) + " fields instead of " + std::to_string(columns.size() + 1) + ".");
            if (name.empty())
                continue;
            BlockType* block = FindByName(name, false);
            if (!block)
                throw Engine::InvalidOperationException("The property table names an unknown block class \"" +
                                                        std::string(name) + "\".");
            if (!described.insert(block).second)
                throw Engine::InvalidOperationException("The property table describes block class \"" +
                                                        std::string(name) + "\" twice.");
            Engine::Type type = ClassOf(*block);
            std::vector<ColumnField>& classFields = fieldsByClass[type];
            // Gives a new class its empty entries; for a class seen before the size is already
            // right and the fields found earlier stay.
            classFields.resize(columns.size());
            for (std::size_t j = 0; j < columns.size(); ++j)
                if (!fields[j + 1].empty())
                    SetField(*block, type, FindColumnField(classFields, j, type, columns[j]), columns[j],
                             fields[j + 1]);
        }
        const Table& table = RegistryTable();
        // Unused indexes hold block 0, which its own line covers, so they need no lines of their
        // own.
        for (std::size_t i = 0; i < table.blocks.size(); ++i)
            if (!described.count(table.blocks[i]))
                throw Engine::InvalidOperationException("The property table has no line for block class \"" +
                                                        table.classNames[i] + "\".");
        // Left to the end, when the values of all lines are in the blocks.
        AssignFoodTypes();
    }

    void BlockRegistry::CollectCategories()
    {
        Table& table = RegistryTable();
        // Replaces the whole list, so running this again does not pile up categories.
        table.categories.assign(fixedCategories.begin(), fixedCategories.end());
        for (BlockType* block : table.blocks)
            for (int value : block->EnumerateCatalogValues())
            {
                // A category not yet in the list goes to the end, so the further ones follow the
                // fixed names in the order in which the blocks first use them. Repeats of block 0
                // add nothing new.
                std::string category = block->GetCategory(value);
                if (std::find(table.categories.begin(), table.categories.end(), category) == table.categories.end())
                    table.categories.push_back(std::move(category));
            }
    }
} // namespace Game
