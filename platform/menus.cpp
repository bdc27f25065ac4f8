/*
 * Keeps menu entries as a tree of unowned links, so a dying entry only unlinks itself. Changes
 * climb to the root, the one entry holding a menu pointer, and run that menu's OnChange.
 */
#include "platform/menus.h"

#include <algorithm>

#include "platform/dispatch_private.h"

namespace vcl {

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  BeginDestroy();
  for (TMenuItem* item : items_) item->parent_ = nullptr;
  if (parent_) {
    auto& siblings = parent_->items_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_->Changed();
  }
}

void TMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  Changed();
}

void TMenuItem::Add(TMenuItem* item) {
  if (!item || item->parent_ == this) return;
  if (item->parent_) {
    auto& siblings = item->parent_->items_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
  }
  item->parent_ = this;
  items_.push_back(item);
  Changed();
}

void TMenuItem::Click() {
  TNotifyEvent handler = OnClick;
  if (handler) Dispatch(this, [&] { handler(this); });
}

void TMenuItem::Changed() {
  TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  if (root->menu_ && root->menu_->OnChange) {
    // The copy stays valid even if the handler replaces OnChange while running.
    auto handler = root->menu_->OnChange;
    handler();
  }
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) { items_->menu_ = this; }

TMainMenu::~TMainMenu() {
  // Cleared first: items destroyed below may still report changes through this menu, which must no
  // longer call the form.
  OnChange = nullptr;
  BeginDestroy();
  DestroyComponents();
}

}  // namespace vcl
