# Helper of test_version.cmake: reads the version source and writes the Windows header to OUTPUT.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/zxr_version.cmake)
zxr_write_windows_version_header(${OUTPUT})
