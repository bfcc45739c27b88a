/*
 * Keeps a process-wide table of named content, read from packages on demand or registered as
 * finished objects. AddPackage turns a package's directory into entries without reading the items;
 * Get finds an entry, and Load runs the reader for its type and stores the object. Registering a
 * name again swaps the entry and carries its handles over. One reentrant lock guards the table,
 * and Load lets it go only while the main thread makes an object for a worker thread. Device
 * resets reload graphics content and drop sound content that came from packages.
 */
#include "engine/media/ContentCache.h"

#include "engine/audio/Mixer.h"

#include "engine/graphics/GraphicsDevice.h"
#include "engine/media/ContentReaders.h"
#include "engine/media/ContentStream.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/FileStorage.h"
#include "engine/serialization/EngineBinaryReader.h"

#include <pugixml.hpp>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace Engine
{
    // AddObject raises this after the new entry is in place; handles listen to it to drop their
    // loaded mark.
    Event<const std::string&> ContentCache::ContentAdded;

    namespace
    {
        // A reentrant lock that can be released completely while a thread waits for the main thread
        // and taken again to the same depth afterwards.
        class ReentrantLock
        {
        public:
            // lock and unlock carry the standard names so that std::lock_guard works with this
            // class. The inner mutex is held just long enough to change owner and depth.
            void lock()
            {
                std::unique_lock<std::mutex> guard(mutex);
                std::thread::id self = std::this_thread::get_id();
                if (owner == self)
                {
                    ++depth;
                    return;
                }
                free.wait(guard, [&] { return depth == 0; });
                owner = self;
                depth = 1;
            }

            void unlock()
            {
                std::unique_lock<std::mutex> guard(mutex);
                // The caller must hold the lock; nested calls only count down, and the last one
                // wakes a single waiter.
                if (--depth == 0)
                {
                    owner = std::thread::id();
                    guard.unlock();
                    free.notify_one();
                }
            }

            // Gives up all nesting levels at once and returns how many there were. A Get called
            // inside another Get has depth 2: Reacquire(2) must follow on the same thread, because
            // two lock_guards will still call unlock.
            int ReleaseAll()
            {
                std::unique_lock<std::mutex> guard(mutex);
                int held = depth;
                depth = 0;
                owner = std::thread::id();
                guard.unlock();
                free.notify_one();
                return held;
            }

            void Reacquire(int held)
            {
                std::unique_lock<std::mutex> guard(mutex);
                free.wait(guard, [&] { return depth == 0; });
                owner = std::this_thread::get_id();
                depth = held;
            }

        private:
            std::mutex mutex;
            std::condition_variable free;
            std::thread::id owner;
            int depth = 0;
        };

        // One registered name. Content from a package can be read again from Offset and Length; an
        // object from AddObject has no Package and exists only in Content.
        struct Entry
        {
            std::string Name;
            std::string TypeName;
            std::shared_ptr<ContentStream> Package;
            // Not owned: each handle adds itself in its constructor and must take itself out
            // before it dies.
            std::vector<ContentHandleBase*> Handles;
            ContentObject Content;
            std::int64_t Offset = 0;
            std::int64_t Length = 0;
        };

        struct State
        {
            ReentrantLock lock;
            std::map<std::string, std::shared_ptr<IContentReader>> readers;
            bool builtinReadersRegistered = false;
            std::map<std::string, std::shared_ptr<Entry>> entries;
            // List results by folder. Callers share the vectors, so clearing this map leaves a
            // list already handed out intact.
            std::map<std::string, std::shared_ptr<const std::vector<ContentCache::ListEntry>>> listings;
            bool deviceSubscribed = false;
        };

        State& GetState()
        {
            // Made on first use and never deleted, so it still exists for handles that are
            // destroyed during program exit.
            static State* state = new State();
            return *state;
        }

        std::shared_ptr<Entry> GetEntry(const std::string& name, bool throwIfMissing)
        {
            State& state = GetState();
            auto it = state.entries.find(name);
            if (it != state.entries.end())
                return it->second;
            if (throwIfMissing)
                throw InvalidOperationException("Content \"" + name + "\" is not registered.");
            return nullptr;
        }

        void ResetHandles(Entry& entry)
        {
            // A copy is walked, so the loop stays valid if a Reset changes the entry's handle
            // list.
            std::vector<ContentHandleBase*> handles = entry.Handles;
            for (ContentHandleBase* handle : handles)
                handle->Reset();
        }

        // Unloads the object an entry holds; the handles forget it even when disposing fails.
        void UnloadEntry(Entry& entry)
        {
            // The entry is emptied before handles and Dispose run, so neither can find the old
            // object through it.
            ContentObject content = std::move(entry.Content);
            entry.Content = ContentObject();
            ResetHandles(entry);
            content.Dispose();
        }

        void SetEntry(const std::shared_ptr<Entry>& entry)
        {
            State& state = GetState();
            auto it = state.entries.find(entry->Name);
            // Cached lists hold names and type names, so they go stale only when a name is new or
            // its type changes; swapping one item for another of the same type keeps them.
            if (!state.listings.empty() && (it == state.entries.end() || it->second->TypeName != entry->TypeName))
                state.listings.clear();
            if (it != state.entries.end())
            {
                // The replaced entry's object is disposed; its handles follow the name.
                std::shared_ptr<Entry> old = it->second;
                if (old != entry)
                {
                    if (old->Content.HasValue())
                        UnloadEntry(*old);
                    // Handles unbind by name, so they must sit in the entry that now has the name.
                    entry->Handles.insert(entry->Handles.end(), old->Handles.begin(), old->Handles.end());
                    old->Handles.clear();
                }
                it->second = entry;
            }
            else
                state.entries.emplace(entry->Name, entry);
        }

        IContentReader& GetReader(const std::string& typeName)
        {
            State& state = GetState();
            auto it = state.readers.find(typeName);
            if (it == state.readers.end() && !state.builtinReadersRegistered)
            {
                // Set before the call, so a lookup made during registration cannot start it again.
                // Built-in readers come in at the first type that is not found.
                state.builtinReadersRegistered = true;
                ContentReaders::RegisterBuiltinReaders();
                it = state.readers.find(typeName);
            }
            if (it == state.readers.end())
                throw InvalidOperationException("No content reader serves content type \"" + typeName + "\".");
            return *it->second;
        }

        std::unique_ptr<ContentStream> OpenStream(Entry& entry)
        {
            if (entry.Offset < 0 || entry.Offset > entry.Package->Length())
                throw InvalidOperationException("Content \"" + entry.Name + "\" lies outside its package.");
            entry.Package->SetPosition(entry.Offset);
            return entry.Package->CreateSubStream(entry.Length);
        }

        bool OnWorkerThread()
        {
            try
            {
                return Dispatcher::MainThreadId() != std::this_thread::get_id();
            }
            catch (const InvalidOperationException&)
            {
                // No main thread recorded: the caller is taken as the main thread.
                return false;
            }
        }

        // Called with the lock held. On the worker path the lock is free for a time, so on return
        // the entry may have been replaced and may hold no object; Get checks for that.
        void Load(const std::shared_ptr<Entry>& entry)
        {
            if (!entry->Package)
                throw InvalidOperationException("Content \"" + entry->Name +
                                                "\" was registered as an object and cannot be read again.");
            IContentReader& reader = GetReader(entry->TypeName);
            std::unique_ptr<ContentStream> stream = OpenStream(*entry);
            // On a reload the reader is handed the object already held; on a first load it gets
            // null.
            const ContentObject* existing = entry->Content.HasValue() ? &entry->Content : nullptr;
            if (!reader.NeedsMainThread() || !OnWorkerThread())
            {
                ContentObject content = reader.Read(*stream, existing, entry->Name);
                // Stored only after Read has returned, so a failing reader leaves the former
                // object in place.
                entry->Content = std::move(content);
                return;
            }

            // A GPU object made for a worker thread: the item's bytes are copied under the lock, then
            // the lock is let go while the main thread reads them, so that the main thread never waits
            // for a lock held by a thread that waits for it.
            if (entry->Length > 0x7FFFFFFF)
                throw InvalidOperationException("Content \"" + entry->Name + "\" is too large.");
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entry->Length));
            // Read counts in int, which is why the length is checked against 0x7FFFFFFF first:
            // 2147483647 bytes pass, one more is refused.
            if (stream->Read(bytes.data(), 0, static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
                throw InvalidOperationException("Content \"" + entry->Name + "\" is cut short.");
            auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
            ContentObject previous = entry->Content;
            std::string name = entry->Name;
            ContentObject made;
            std::exception_ptr failure;
            State& state = GetState();
            int held = state.lock.ReleaseAll();
            try
            {
                // The lambda writes to locals of this call, so it has to finish before Load goes
                // on; made and failure bring its outcome back.
                Dispatcher::Dispatch(
                    [&]
                    {
                        try
                        {
                            ContentStream copy([shared] { return std::make_unique<MemoryReadStream>(shared); });
                            made = reader.Read(copy, previous.HasValue() ? &previous : nullptr, name);
                        }
                        catch (...)
                        {
                            failure = std::current_exception();
                        }
                    },
                    true);
            }
            catch (...)
            {
                // The lock is taken back even on failure: the lock_guards of the callers will
                // release it while the stack unwinds.
                state.lock.Reacquire(held);
                throw;
            }
            state.lock.Reacquire(held);
            if (failure)
                std::rethrow_exception(failure);
            if (GetEntry(name, false) != entry)
            {
                // The name was registered again meanwhile: the object would belong to no entry.
                made.Dispose();
                return;
            }
            // If previous was empty and the entry now holds object A, the object B made here is
            // disposed and A stays. When the reader returned A itself, nothing is disposed.
            if (entry->Content.HasValue() && entry->Content.Identity() != previous.Identity())
            {
                // Another thread loaded the item meanwhile: keep its object.
                if (made.Identity() != entry->Content.Identity())
                    made.Dispose();
                return;
            }
            entry->Content = std::move(made);
        }
    } // namespace

    void ContentCache::AddPackage(const std::string& path, const std::vector<std::uint8_t>& directoryKey,
                                  const std::vector<std::uint8_t>& dataKey)
    {
        // The path is captured by value because the package is handed the opener and outlives this
        // call.
        AddPackage([path]() -> std::unique_ptr<std::istream> { return FileStorage::OpenFile(path, 0); }, directoryKey,
                   dataKey);
    }

    void ContentCache::AddPackage(std::function<std::unique_ptr<std::istream>()> opener,
                                  const std::vector<std::uint8_t>& directoryKey,
                                  const std::vector<std::uint8_t>& dataKey)
    {
        State& state = GetState();
        std::lock_guard<ReentrantLock> guard(state.lock);
        // Done once, with the first package: a second subscription would reload everything twice
        // per reset.
        if (!state.deviceSubscribed)
        {
            state.deviceSubscribed = true;
            GraphicsDevice::DeviceReset.Add([] { ReloadDeviceContent(); });
            Mixer::DeviceReset.Add([] { UnloadSoundContent(); });
        }

        auto package = std::make_shared<ContentStream>(std::move(opener));
        // The whole directory is read and checked before anything is registered.
        std::vector<std::shared_ptr<Entry>> records;
        for (ContentDirectoryRecord& record : ReadContentDirectory(*package, directoryKey, dataKey))
        {
            auto entry = std::make_shared<Entry>();
            entry->Name = std::move(record.Name);
            entry->TypeName = std::move(record.TypeName);
            entry->Offset = record.Offset;
            entry->Length = record.Length;
            entry->Package = package;
            records.push_back(std::move(entry));
        }
        // A name that is already registered, or comes twice in one directory, goes to the entry
        // set last.
        for (const std::shared_ptr<Entry>& entry : records)
            SetEntry(entry);
    }

    // Accepts relative paths with forward slashes: "ui/icons/ok" passes, "ui//ok", "ui/../ok" and
    // "/ok" do not.
    bool ContentCache::IsValidName(const std::string& name)
    {
        if (name.empty() || name.front() == '/' || name.back() == '/')
            return false;
        std::size_t partStart = 0;
        // Runs one step past the last character so that the final part is checked by the same
        // branch as the others.
        for (std::size_t i = 0; i <= name.size(); ++i)
        {
            if (i == name.size() || name[i] == '/')
            {
                std::string_view part(name.data() + partStart, i - partStart);
                if (part.empty() || part == "." || part == "..")
                    return false;
                partStart = i + 1;
                continue;
            }
            // Without the cast, bytes of 128 and above could be negative and count as control
            // characters; this way UTF-8 names pass.
            unsigned char c = static_cast<unsigned char>(name[i]);
            if (c < 32 || c == 127 || c == '\\' || c == ':')
                return false;
        }
        return true;
    }

    namespace
    {
        // The name of the first entry, in entry order, that holds exactly this object; null when none
        // does. The caller holds the lock.
        const std::string* FindHolder(const void* content)
        {
            if (!content)
                throw ArgumentNullException("content");
            for (const auto& [name, entry] : GetState().entries)
                if (entry->Content.HasValue() && entry->Content.Identity() == content)
                    return &name;
            return nullptr;
        }
    }

    bool ContentCache::Contains(const void* content)
    {
        std::lock_guard<ReentrantLock> guard(GetState().lock);
        return FindHolder(content) != nullptr;
    }

    std::string ContentCache::GetName(const void* content, bool throwIfMissing)
    {
        std::lock_guard<ReentrantLock> guard(GetState().lock);
        // The pointer leads into the map's key, so the string is copied while the lock is held.
        if (const std::string* name = FindHolder(content))
            return *name;
        if (throwIfMissing)
            throw InvalidOperationException("The object is not content of the cache.");
        return std::string();
    }

    ContentObject ContentCache::Get(const std::string& name, bool throwIfMissing)
    {
        State& state = GetState();
        std::lock_guard<ReentrantLock> guard(state.lock);
        std::shared_ptr<Entry> entry = GetEntry(name, throwIfMissing);
        if (!entry)
            return ContentObject();
        while (!entry->Content.HasValue())
        {
            Load(entry);
            // A load that let the lock go may find its name registered again: the new entry is read.
            std::shared_ptr<Entry> current = GetEntry(name, false);
            // With the same entry still in place the load is over. A different one is tried in the
            // next round, which ends at once if it already has its object.
            if (!current || current == entry)
                break;
            entry = current;
        }
        return entry->Content;
    }

    pugi::xml_node ContentCache::GetXml(const std::string& name)
    {
        auto document = Get<std::shared_ptr<pugi::xml_document>>(name, true);
        // The node is a view into the document and does not own it, so it must not be used once
        // the document is gone.
        return document->document_element();
    }

    void ContentCache::ThrowWrongType(const std::string& name, const ContentObject& object,
                                      const std::type_info& requested)
    {
        throw InvalidCastException("Content \"" + name + "\" is of type " + TypeNameOf(object.Type()) + ", not " +
                                   TypeNameOf(requested) + ".");
    }

    void ContentCache::AddObject(const std::string& name, ContentObject content)
    {
        State& state = GetState();
        std::lock_guard<ReentrantLock> guard(state.lock);
        if (std::shared_ptr<Entry> old = GetEntry(name, false); old && old->Content.HasValue())
            Unload(name);
        auto entry = std::make_shared<Entry>();
        entry->Name = name;
        // Read before the move in the next line, which may leave content empty.
        entry->TypeName = TypeNameOf(content.Type());
        entry->Content = std::move(content);
        SetEntry(entry);
        ContentAdded.Raise(name);
    }

    std::shared_ptr<const std::vector<ContentCache::ListEntry>> ContentCache::List(const std::string& folder)
    {
        State& state = GetState();
        std::lock_guard<ReentrantLock> guard(state.lock);
        auto cached = state.listings.find(folder);
        if (cached != state.listings.end())
            return cached->second;
        auto list = std::make_shared<std::vector<ListEntry>>();
        for (const auto& [name, entry] : state.entries)
        {
            // For folder "ui", "ui/ok" and "ui/icons/ok" match, "uix/ok" and "ui" itself do not.
            // An empty folder name lists everything.
            if (folder.empty() || (name.size() > folder.size() && name[folder.size()] == '/' &&
                                   name.compare(0, folder.size(), folder) == 0))
                list->emplace_back(name, entry->TypeName);
        }
        state.listings.emplace(folder, list);
        return list;
    }

    // Drops the object but keeps the name registered. A package item is read again by the next
    // Get; an object from AddObject has no source, and Get throws until it is added again.
    void ContentCache::Unload(const std::string& name)
    {
        State& state = GetState();
        std::lock_guard<ReentrantLock> guard(state.lock);
        std::shared_ptr<Entry> entry = GetEntry(name, true);
        UnloadEntry(*entry);
    }

    void ContentCache::UnloadAll()
    {
        State& state = GetState();
        std::lock_guard<ReentrantLock> guard(state.lock);
        // Names are copied first, since disposing and handle resets run foreign code that could
        // change the map during the loop.
        std::vector<std::string> names;
        for (const auto& [name, entry] : state.entries)
            names.push_back(name);
        for (const std::string& name : names)
            Unload(name);
    }

    void ContentCache::RegisterReader(const std::string& typeName, std::shared_ptr<IContentReader> reader)
    {
        if (!reader)
            throw ArgumentNullException("reader");
        State& state = GetState();
        std::lock_guard<ReentrantLock> guard(state.lock);
        // emplace keeps the first reader for a type name; a later one is ignored.
        state.readers.emplace(typeName, std::move(reader));
    }

    bool ContentCache::IsRegistered(const std::string& name)
    {
        State& state = GetState();
        std::lock_guard<ReentrantLock> guard(state.lock);
        return state.entries.count(name) != 0;
    }

    std::string ContentCache::TypeNameOf(const std::type_info& type)
    {
        return ContentReaders::TypeNameOf(type);
    }

    void ContentCache::ReloadDeviceContent()
    {
        State& state = GetState();
        std::lock_guard<ReentrantLock> guard(state.lock);
        // Collected first because Load may release the lock, and other threads could then change
        // the map while it is walked.
        std::vector<std::shared_ptr<Entry>> entries;
        for (const auto& [name, entry] : state.entries)
            if (entry->Content.HasValue() && entry->Package && ContentReaders::IsDeviceContent(entry->Content))
                entries.push_back(entry);
        // Objects registered with Add have nothing to be read from and are skipped.
        for (const std::shared_ptr<Entry>& entry : entries)
            Load(entry);
    }

    void ContentCache::UnloadSoundContent()
    {
        State& state = GetState();
        std::lock_guard<ReentrantLock> guard(state.lock);
        for (const auto& [name, entry] : state.entries)
            if (entry->Content.HasValue() && entry->Package && ContentReaders::IsSoundContent(entry->Content))
            {
                // Not disposed: sounds may still hold the buffer, which lets go of its closed device's
                // name by itself. The next Get reads the sound again onto the new device.
                entry->Content = ContentObject();
                ResetHandles(*entry);
            }
    }

    void ContentCache::BindHandle(ContentHandleBase* handle)
    {
        State& state = GetState();
        std::lock_guard<ReentrantLock> guard(state.lock);
        GetEntry(handle->name, true)->Handles.push_back(handle);
    }

    void ContentCache::UnbindHandle(ContentHandleBase* handle)
    {
        State& state = GetState();
        std::lock_guard<ReentrantLock> guard(state.lock);
        // A missing entry is passed over, since this runs from a destructor, where throwing would
        // end the program.
        if (std::shared_ptr<Entry> entry = GetEntry(handle->name, false))
            std::erase(entry->Handles, handle);
    }

    ContentHandleBase::ContentHandleBase(std::string name) : name(std::move(name))
    {
        // Comes first: if the name is unknown this throws before the event has a callback that
        // points to this object.
        ContentCache::BindHandle(this);
        token = ContentCache::ContentAdded.Add(
            [this](const std::string& added)
            {
                if (added == this->name)
                    loaded = false;
            });
    }

    ContentHandleBase::~ContentHandleBase()
    {
        // The callback captured this, so it is removed before the object goes.
        ContentCache::ContentAdded.Remove(token);
        ContentCache::UnbindHandle(this);
    }
} // namespace Engine
