#pragma once

// Resource identifiers and the texts of the version information; read by the resource compiler
// and by the tests, so both see the same values. The version numbers come from the build
// (version_info.h, generated from cmake/zxr_version.cmake).
#include "version_info.h"

#define IDI_APP_ICON 101
#define ZXR_PRODUCT_NAME "ZXR Study"
#define ZXR_FILE_DESCRIPTION "ZXR Study"
#define ZXR_INTERNAL_NAME "zxrstudy"
#define ZXR_ORIGINAL_FILE_NAME "zxrstudy.exe"
#define ZXR_COMPANY_NAME "Ostrevan"
#define ZXR_COPYRIGHT "Copyright (C) 2026 Ostrevan. All rights reserved."
