/*
 * Turns main-screen paths into those of the edited screen and reads single values out of
 * description files. Both value readers go through AfterKey, which finds the line and cuts off all
 * up to the key; they differ only in how they split the rest at "#".
 */
#include "designer/tarnwick_editedscreen.h"

#include "platform/cp1251.h"
#include "screen/File_functions.h"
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
  // On the victory screen "allbacktexts.txt" becomes "victorytexts.txt" and "allbuttons.txt"
  // becomes "victorypictures.txt".
  name = screen::ReplaceAll("allback", back, name);
  name = screen::ReplaceAll("allbuttons", buttons, name);
  name = screen::ReplaceAll("alltextwindows.txt", "nosuchfile", name);
  return folder + name;
}

namespace {

// The position of `key` in `line`, ignoring case as the line was found.
std::size_t FindNoCase(const std::string& line, const std::string& key) {
  // The position is used in the unlowered line, so lowering must keep every character in its
  // place.
  return vcl::LowerCp1251(line).find(vcl::LowerCp1251(key));
}

// The text after the key's first occurrence in its line ("" when none).
std::string AfterKey(const std::string& fileName, const std::string& key) {
  const std::string line = screen::FindLineNoCase(fileName, key);
  if (line.empty()) return {};
  const std::size_t at = FindNoCase(line, key);
  if (at == std::string::npos) return {};
  return line.substr(at + key.size());
}

}  // namespace

std::string RawValue(const std::string& fileName, const std::string& key) {
  const std::string after = AfterKey(fileName, key);
  // Without a "#" the whole rest of the line is the value.
  return after.substr(0, after.find('#'));
}

std::string DivisionText(const std::string& fileName, const std::string& key) {
  const std::string after = AfterKey(fileName, key);
  const std::size_t hash = after.find('#');
  const std::string divisor = after.substr(0, hash);
  std::string multiplier;
  if (hash != std::string::npos) {
    const std::string rest = after.substr(hash + 1);
    multiplier = rest.substr(0, rest.find('#'));
  }
  return "/" + divisor + "*" + multiplier;
}

}  // namespace designer
