// The folder list: the folders directly inside one folder, one per line, from
// which the user picks one.
#pragma once
#include <string>

#include "platform/stdctrls.h"

namespace vcl {

class TDirectoryListBox : public TListBox {
 public:
  explicit TDirectoryListBox(TComponent* owner);
  // The folder whose folders are listed (cp1251, "/" or "\" separated). Setting
  // it reads the folder again; nothing is selected then. Choosing an entry
  // never changes the program's current directory.
  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& path);
  // The selected folder's name as listed, empty when none is selected.
  std::string SelectedFolder() const;

 private:
  std::string directory_;
};

}  // namespace vcl
