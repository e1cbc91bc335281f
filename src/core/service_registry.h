#pragma once

#include "app_error.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

// The one registry of services. Every page and state holder obtains its collaborators here by
// type; nothing else creates a service. Dependencies are fetched with get() inside factories,
// so creating a service creates the lazy singletons it needs.
class ServiceRegistry
{
public:
    enum class Kind { AwaitedSingleton, LazySingleton, Factory, EagerSingleton };

    static ServiceRegistry &instance();

    template<class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> factory)
    {
        add(typeid(T), Kind::LazySingleton, [f = std::move(factory)] { return std::shared_ptr<void>(f()); });
    }

    template<class T>
    void registerFactory(std::function<std::shared_ptr<T>()> factory)
    {
        add(typeid(T), Kind::Factory, [f = std::move(factory)] { return std::shared_ptr<void>(f()); });
    }

    // Created now, returned ever after.
    template<class T>
    void registerEagerSingleton(std::function<std::shared_ptr<T>()> factory)
    {
        add(typeid(T), Kind::EagerSingleton, [f = std::move(factory)] { return std::shared_ptr<void>(f()); });
        entry(typeid(T)).instance = createChecked(typeid(T));
    }

    // The result of an asynchronous factory that set-up has already awaited.
    template<class T>
    void registerAwaitedSingleton(std::shared_ptr<T> instance)
    {
        add(typeid(T), Kind::AwaitedSingleton, {});
        entry(typeid(T)).instance = std::shared_ptr<void>(std::move(instance));
    }

    template<class T>
    std::shared_ptr<T> get()
    {
        return std::static_pointer_cast<T>(resolve(typeid(T)));
    }

    template<class T>
    bool isRegistered() const
    {
        return m_entries.count(typeid(T)) > 0;
    }

    template<class T>
    Kind kindOf() const
    {
        return m_entries.at(typeid(T)).kind;
    }

    // Forgets every registration (tests start from a clean registry).
    void reset();

    static QString typeName(const std::type_index &type);

private:
    struct Entry {
        Kind kind;
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
    };

    void add(std::type_index type, Kind kind, std::function<std::shared_ptr<void>()> factory);
    Entry &entry(std::type_index type) { return m_entries.at(type); }
    std::shared_ptr<void> resolve(std::type_index type);
    std::shared_ptr<void> createChecked(std::type_index type);

    std::unordered_map<std::type_index, Entry> m_entries;
};
