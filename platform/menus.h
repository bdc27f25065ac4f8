// Menus: a form's main menu, its items and their entries.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/controls.h"

namespace vcl {

class TMainMenu;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // The entries below this item, in the order added.
  void Add(TMenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_[static_cast<size_t>(index)]; }
  TMenuItem* Parent() const { return parent_; }
  // As when the user chooses the entry: runs OnClick.
  void Click();
  TNotifyEvent OnClick;

  // Platform-internal: the menu that shows this item (set on the root item).
  TMainMenu* menu_ = nullptr;

 private:
  void Changed();
  std::string caption_;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
};

class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;
  TMenuItem& Items() { return *items_; }  // the root; its entries are the top items

  // Platform-internal: told when an item changes, by the form that shows it.
  std::function<void()> OnChange;

 private:
  TMenuItem* items_;
};

}  // namespace vcl
