#pragma once

#include <string>
#include <string_view>
#include <vector>

// One argument in UTF-8; an argument that is not valid UTF-16 (an unpaired surrogate) or that
// converts to nothing becomes the empty text, so the application still sees every position.
std::string utf8Argument(std::u16string_view argument);

// The entry-point arguments from the split command line: the program path (the first element)
// is dropped, the rest converted in order.
std::vector<std::string> entryPointArguments(const std::vector<std::u16string_view> &commandLine);
