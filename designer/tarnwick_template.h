// The background file that the designer writes for a screen that has none, so
// that the fill-in form finds every background key with an empty value.
#pragma once
#include <string>
#include <vector>

namespace designer {

// The 28 lines of the template, cp1251.
const std::vector<std::string>& BackgroundTemplateLines();

// Writes the template into `fileName` (a full path), creating the file or
// emptying an existing one. EInOutError when it cannot be written.
void WriteBackgroundTemplate(const std::string& fileName);

}  // namespace designer
