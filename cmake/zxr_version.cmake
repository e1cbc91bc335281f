# The one version of this system, read by the app's project and by the Windows host's: the
# version ("1.0.0") and the build number after it ("1.0.0+32"). The footers show it, the
# updaters compare it, and the Windows program's version information carries it. Release
# builds set ZXR_BUILD_NUMBER.
set(ZXR_VERSION 1.0.0)
set(ZXR_BUILD_NUMBER "32" CACHE STRING "Build number of this build")

if(NOT ZXR_BUILD_NUMBER MATCHES "^[0-9]+$" OR ZXR_BUILD_NUMBER GREATER 65535)
  # The fourth number of a Windows file version is 16 bits wide.
  message(FATAL_ERROR "ZXR_BUILD_NUMBER must be a whole number from 0 to 65535, not '${ZXR_BUILD_NUMBER}'")
endif()

# Writes the version information header of the Windows program to `output`.
function(zxr_write_windows_version_header output)
  string(REPLACE "." ";" parts "${ZXR_VERSION}")
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 patch)
  file(CONFIGURE OUTPUT "${output}" CONTENT
"// Generated from cmake/zxr_version.cmake: the version information of zxrstudy.exe.
#pragma once

#define ZXR_VERSION_NUMBERS ${major}, ${minor}, ${patch}, ${ZXR_BUILD_NUMBER}
#define ZXR_VERSION_TEXT \"${ZXR_VERSION}+${ZXR_BUILD_NUMBER}\"
")
endfunction()
