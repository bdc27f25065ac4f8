// A fresh folder under the system's temporary folder, removed with everything
// in it at the end of the test; optionally the current directory meanwhile.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& base = "") {
    std::string tmpl = (base.empty() ? std::filesystem::temp_directory_path().string() : base) + "/pelmora-XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
  }
  ~ScratchFolder() {
    if (!oldCwd_.empty()) std::filesystem::current_path(oldCwd_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // UTF-8 path without a trailing "/".
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Makes this folder the current directory until the end of the test.
  void EnterAsCurrentDir() {
    if (oldCwd_.empty()) oldCwd_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
  }

  // Writes raw bytes into a file of this folder (folders on the way are made).
  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(std::filesystem::path(path_) / name, ec));
  }

 private:
  std::string path_;
  std::string oldCwd_;
};
