#pragma once

#include "zxr_embedding.h"

#include <string>
#include <vector>

// The engine's project settings: where its assets, ICU data and application library lie
// (relative to the executable's folder) and the arguments the application's entry point gets.
class EngineProject
{
public:
    explicit EngineProject(const std::string &dataDirectory);

    void setEntryPointArguments(std::vector<std::string> arguments);
    const std::vector<std::string> &entryPointArguments() const { return m_arguments; }

    // Valid while this object lives and its arguments are not changed.
    const ZxrEngineProjectSettings &settings();

private:
    std::string m_assetsPath;
    std::string m_icuDataPath;
    std::string m_appLibraryPath;
    std::vector<std::string> m_arguments;
    std::vector<const char *> m_argumentPointers;
    ZxrEngineProjectSettings m_settings{};
};
