#pragma once

#include "engine/core/Event.h"
#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsResource.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace pugi
{
    class xml_document;
    class xml_node;
} // namespace pugi

namespace Engine
{
    class ContentStream;

    // One loaded content object of any type: a shared object (std::shared_ptr<T>) or a plain value
    // (std::string, Color). Knows its type name, how to dispose it and its identity for Contains.
    class ContentObject
    {
    public:
        ContentObject() = default;

        template <typename T> static ContentObject From(T value)
        {
            ContentObject object;
            object.typeInfo = &typeid(T);
            object.value = std::move(value);
            object.identify = [](const std::any& a) -> const void*
            {
                const T* held = std::any_cast<T>(&a);
                if constexpr (IsSharedPtr<T>::value)
                {
                    using E = typename T::element_type;
                    if constexpr (std::is_polymorphic_v<E>)
                        return held && *held ? dynamic_cast<const void*>(held->get()) : nullptr;
                    else
                        return held ? static_cast<const void*>(held->get()) : nullptr;
                }
                else
                    return held;
            };
            if constexpr (IsSharedPtr<T>::value)
            {
                if constexpr (std::is_base_of_v<GraphicsResource, typename T::element_type>)
                    object.resource = std::any_cast<T&>(object.value);
                if constexpr (requires(typename T::element_type & e) { e.Dispose(); })
                    object.dispose = [](std::any& a)
                    {
                        if (T* held = std::any_cast<T>(&a); held && *held)
                            (*held)->Dispose();
                    };
            }
            return object;
        }

        bool HasValue() const { return value.has_value(); }
        const std::any& Value() const { return value; }
        const std::type_info& Type() const { return typeInfo ? *typeInfo : typeid(void); }
        // The object's address (for a shared object, its most-derived address); null when empty.
        const void* Identity() const { return identify ? identify(value) : nullptr; }
        template <typename T> const T* As() const { return std::any_cast<T>(&value); }
        // The object as a graphics resource, when it is one (textures, render targets, shaders).
        const std::shared_ptr<GraphicsResource>& Resource() const { return resource; }
        // Disposes the object when its type has Dispose.
        void Dispose()
        {
            if (dispose)
                dispose(value);
        }

    private:
        template <typename T> struct IsSharedPtr : std::false_type
        {
        };
        template <typename U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type
        {
        };

        std::any value;
        std::shared_ptr<GraphicsResource> resource;
        const std::type_info* typeInfo = nullptr;
        const void* (*identify)(const std::any&) = nullptr;
        void (*dispose)(std::any&) = nullptr;
    };

    // Builds one content type's object from an item stream. existing is the object held for the
    // entry when it is reloaded (null on a first load); readers that cannot refill an object refuse
    // a non-null existing with a not-supported error.
    class IContentReader
    {
    public:
        virtual ~IContentReader() = default;
        virtual ContentObject Read(ContentStream& stream, const ContentObject* existing, const std::string& name) = 0;
        // Readers that make GPU objects run on the main thread.
        virtual bool NeedsMainThread() const { return false; }
    };

    class ContentHandleBase;

    // The process-wide store of named content: items of registered content packages, read by the
    // reader of their content type when first asked for, and objects the program registers itself.
    // One reentrant lock guards everything; every operation may come from any thread.
    class ContentCache
    {
    public:
        using ListEntry = std::pair<std::string, std::string>;

        // Registers every item of the package file at the storage path. Keys may be empty (plain).
        static void AddPackage(const std::string& path, const std::vector<std::uint8_t>& directoryKey,
                               const std::vector<std::uint8_t>& dataKey);
        static void AddPackage(std::function<std::unique_ptr<std::istream>()> opener,
                               const std::vector<std::uint8_t>& directoryKey, const std::vector<std::uint8_t>& dataKey);

        // Whether some entry holds exactly this object (by address); null is an argument-null error.
        static bool Contains(const void* content);
        template <typename T> static bool Contains(const std::shared_ptr<T>& content)
        {
            return Contains(IdentityOf(content));
        }
        // The name of the first entry (in name order) holding the object; empty when none and no
        // error was asked for.
        static std::string GetName(const void* content, bool throwIfMissing);
        template <typename T> static std::string GetName(const std::shared_ptr<T>& content, bool throwIfMissing)
        {
            return GetName(IdentityOf(content), throwIfMissing);
        }

        // The loaded object, loading it first; an unregistered name is an invalid-operation error when
        // asked for, else an empty object.
        static ContentObject Get(const std::string& name, bool throwIfMissing = true);
        // The object as T (exact stored type, or a shared pointer to a base of the stored object); a
        // different type is an invalid-cast error naming the content, its type and T. An unregistered
        // name without an error request gives T{}.
        template <typename T> static T Get(const std::string& name, bool throwIfMissing = true)
        {
            ContentObject object = Get(name, throwIfMissing);
            if (!object.HasValue())
                return T{};
            if (const T* value = object.As<T>())
                return *value;
            if constexpr (IsShared<T>::value)
            {
                using E = typename T::element_type;
                if constexpr (std::is_base_of_v<GraphicsResource, E>)
                    if (auto cast = std::dynamic_pointer_cast<E>(object.Resource()))
                        return cast;
            }
            ThrowWrongType(name, object, typeid(T));
        }
        // The root element of an XML item; valid while the item stays loaded.
        static pugi::xml_node GetXml(const std::string& name);

        // Registers an object the program made; a loaded object under that name is unloaded first.
        template <typename T> static void Add(const std::string& name, T content)
        {
            if constexpr (IsShared<T>::value)
                if (!content)
                    throw ArgumentNullException("content");
            AddObject(name, ContentObject::From(std::move(content)));
        }

        // Every registered (name, type name) below the folder; the empty folder lists everything.
        // The same list object is returned until a new name or a changed type name is registered.
        static std::shared_ptr<const std::vector<ListEntry>> List(const std::string& folder);

        static void Unload(const std::string& name);
        static void UnloadAll();

        // Raised by Add with the content name.
        static Event<const std::string&> ContentAdded;

        // Makes a reader serve a content type name; the first reader of a name wins.
        static void RegisterReader(const std::string& typeName, std::shared_ptr<IContentReader> reader);
        // The content type name under which objects of a C++ type are stored.
        static std::string TypeNameOf(const std::type_info& type);
        static bool IsRegistered(const std::string& name);

        // Rereads every loaded texture, model and glyph font into its object (after a device reset).
        static void ReloadDeviceContent();
        // Drops every loaded sound buffer, so that the next Get reads it again (after the audio device
        // was closed and another opened).
        static void UnloadSoundContent();

        // Content names are relative paths: not empty, no leading '/', no "." or ".." part, no
        // backslash, colon or control character.
        static bool IsValidName(const std::string& name);

    private:
        friend class ContentHandleBase;
        template <typename T> struct IsShared : std::false_type
        {
        };
        template <typename U> struct IsShared<std::shared_ptr<U>> : std::true_type
        {
        };

        template <typename T> static const void* IdentityOf(const std::shared_ptr<T>& content)
        {
            if (!content)
                throw ArgumentNullException("content");
            if constexpr (std::is_polymorphic_v<T>)
                return dynamic_cast<const void*>(content.get());
            else
                return static_cast<const void*>(content.get());
        }
        static void AddObject(const std::string& name, ContentObject content);
        [[noreturn]] static void ThrowWrongType(const std::string& name, const ContentObject& object,
                                                const std::type_info& requested);
        static void BindHandle(ContentHandleBase* handle);
        static void UnbindHandle(ContentHandleBase* handle);
    };

    // The common part of ContentHandle: binding to the entry and following its re-registrations.
    class ContentHandleBase
    {
    public:
        virtual ~ContentHandleBase();
        ContentHandleBase(const ContentHandleBase&) = delete;
        ContentHandleBase& operator=(const ContentHandleBase&) = delete;

        const std::string& Name() const { return name; }
        bool Loaded() const { return loaded; }
        // Forgets the cached value: the next read fetches it again.
        virtual void Reset() = 0;

    protected:
        friend class ContentCache;
        // An unregistered name is an invalid-operation error.
        explicit ContentHandleBase(std::string name);
        std::string name;
        // Cleared by ContentAdded, which may be raised on another thread.
        std::atomic<bool> loaded{false};

    private:
        std::uint64_t token = 0;
    };

    // A lazy reference to one named item of type T; survives unloads and re-registrations.
    template <typename T> class ContentHandle : public ContentHandleBase
    {
    public:
        explicit ContentHandle(std::string name) : ContentHandleBase(std::move(name)) {}

        const T& Value()
        {
            if (!loaded)
            {
                value = ContentCache::Get<T>(name, true);
                loaded = true;
            }
            return value;
        }

        void Reset() override
        {
            loaded = false;
            value = T{};
        }

    private:
        T value{};
    };
} // namespace Engine
