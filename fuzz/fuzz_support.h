// Shared by the fuzz targets: a fuzzed input becomes a description file in a
// private folder; a reader's answer that differs from the plain reading of
// the rules stops the run.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1251.h"

namespace fuzzsupport {

inline const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/pelmora-fuzz-XXXXXX";
    const char* made = ::mkdtemp(name);
    if (!made) std::abort();
    return std::string(made) + "/";
  }();
  return folder;
}

// Writes the bytes as the file `name` of the folder; its full path.
inline std::string WriteFile(const std::string& name, std::string_view bytes) {
  const std::string path = Folder() + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
  return path;
}

// The plain reading of a text file: lines end at LF with an optional CR, a
// lone CR is dropped, Ctrl+Z ends the file.
inline std::vector<std::string> PlainLines(std::string_view bytes) {
  const std::size_t eof = bytes.find('\x1A');
  if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    open = true;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
    } else if (c != '\r') {
      line += c;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

inline bool PlainContains(const std::string& line, const std::string& key, bool ignoreCase) {
  if (key.empty()) return false;
  if (!ignoreCase) return line.find(key) != std::string::npos;
  return vcl::LowerCp1251(line).find(vcl::LowerCp1251(key)) != std::string::npos;
}

// Splits the input at its first NUL byte: what comes before is a key or a
// parameter, what follows the file.
inline void Split(const uint8_t* data, size_t size, std::string& head, std::string& rest) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = all.find('\0');
  if (cut == std::string_view::npos) {
    head.assign(all.substr(0, std::min<std::size_t>(all.size(), 16)));
    rest.assign(all);
  } else {
    head.assign(all.substr(0, cut));
    rest.assign(all.substr(cut + 1));
  }
}

}  // namespace fuzzsupport
