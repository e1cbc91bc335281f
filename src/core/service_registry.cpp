/*
 * Keeps one entry per type and answers requests by the entry's kind: a new object each time, or a
 * stored instance. Factories run through createChecked(), which names the type in the error, and
 * they may call back into the registry while they run.
 */
#include "service_registry.h"

#include <cxxabi.h>

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::reset()
{
    m_entries.clear();
}

QString ServiceRegistry::typeName(const std::type_index &type)
{
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as the deleter; if it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void *)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
}

void ServiceRegistry::add(std::type_index type, Kind kind, std::function<std::shared_ptr<void>()> factory)
{
    // Checked first because emplace() would silently keep the old entry.
    if (m_entries.count(type))
        throw RegistryError(QStringLiteral("ServiceRegistry: %1 is already registered").arg(typeName(type)));
    m_entries.emplace(type, Entry{kind, std::move(factory), {}});
}

std::shared_ptr<void> ServiceRegistry::resolve(std::type_index type)
{
    auto it = m_entries.find(type);
    if (it == m_entries.end())
        throw RegistryError(QStringLiteral("ServiceRegistry: no registration for %1").arg(typeName(type)));
    switch (it->second.kind) {
    case Kind::Factory:
        return createChecked(type);
    case Kind::LazySingleton:
        // A factory that throws leaves the instance null, so the next request tries again.
        if (!it->second.instance) {
            auto created = createChecked(type);
            // The factory may have registered or resolved other types; look the entry up again.
            m_entries.at(type).instance = std::move(created);
        }
        return m_entries.at(type).instance;
    case Kind::AwaitedSingleton:
    case Kind::EagerSingleton:
        return it->second.instance;
    }
    return {};
}

std::shared_ptr<void> ServiceRegistry::createChecked(std::type_index type)
{
    try {
        return m_entries.at(type).factory();
    } catch (const RegistryError &) {
        // Passed on unchanged, so a failed dependency keeps its own message instead of being
        // wrapped at each level.
        throw;
    } catch (const std::exception &e) {
        throw RegistryError(QStringLiteral("ServiceRegistry: creating %1 failed: %2").arg(typeName(type), errorText(e)));
    }
}
