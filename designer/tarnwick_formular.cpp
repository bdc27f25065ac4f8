#include "designer/tarnwick_formular.h"

#include "screen/Stroki_functions.h"

namespace designer {

std::string MapFileToScreen(const std::string& path, const std::string& screenCaption) {
  const std::size_t cut = path.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  std::string back, buttons;
  if (screenCaption == kEditingVictory) {
    back = "victory";
    buttons = "victorypictures";
  } else if (screenCaption == kEditingLost) {
    back = "lost";
    buttons = "lostpictures";
  } else {
    return path;
  }
  name = screen::ReplaceAll("allback", back, name);
  name = screen::ReplaceAll("allbuttons", buttons, name);
  name = screen::ReplaceAll("alltextwindows.txt", "nosuchfile", name);
  return folder + name;
}

}  // namespace designer
