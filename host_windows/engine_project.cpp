/*
 * Fixes the data paths at construction and, on each settings() call, fills a struct of raw
 * pointers into this object's own strings. Refilling every time matters because a copied project
 * would otherwise still point into the one it was copied from.
 */
#include "engine_project.h"

#include "window_parameters.h"

EngineProject::EngineProject(const std::string &dataDirectory)
    : m_assetsPath(dataDirectory + "\\" ZXR_ENGINE_ASSETS_DIRECTORY)
    , m_icuDataPath(dataDirectory + "\\icudtl.dat")
    , m_appLibraryPath(dataDirectory + "\\app.so")
{
}

void EngineProject::setEntryPointArguments(std::vector<std::string> arguments)
{
    m_arguments = std::move(arguments);
}

const ZxrEngineProjectSettings &EngineProject::settings()
{
    // Replacing the arguments leaves the old pointers dangling, so the list is rebuilt.
    m_argumentPointers.clear();
    for (const std::string &argument : m_arguments)
        m_argumentPointers.push_back(argument.c_str());
    m_settings.struct_size = sizeof(m_settings);
    m_settings.assets_path = m_assetsPath.c_str();
    m_settings.icu_data_path = m_icuDataPath.c_str();
    m_settings.app_library_path = m_appLibraryPath.c_str();
    m_settings.entry_point = nullptr; // the application's default entry point
    m_settings.entry_point_argc = static_cast<int>(m_argumentPointers.size());
    m_settings.entry_point_argv = m_argumentPointers.empty() ? nullptr : m_argumentPointers.data();
    return m_settings;
}
