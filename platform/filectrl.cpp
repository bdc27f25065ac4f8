/*
 * Fills a list box with the folder names found in one directory and reads the chosen name back.
 */
#include "platform/filectrl.h"

#include "platform/files.h"

namespace vcl {

TDirectoryListBox::TDirectoryListBox(TComponent* owner) : TListBox(owner) {}

void TDirectoryListBox::SetDirectory(const std::string& path) {
  directory_ = path;
  Items().Clear();
  for (const std::string& name : ListFolders(path)) Items().Add(name);
  SetItemIndex(-1);
}

std::string TDirectoryListBox::SelectedFolder() const {
  const int i = ItemIndex();
  // The index is -1 when nothing is selected.
  return i >= 0 && i < Items().Count() ? Items()[i] : std::string();
}

}  // namespace vcl
