#include "platform/classes.h"

#include <algorithm>

#include "platform/sysutils.h"

namespace vcl {

namespace {

// Names are compared ignoring the case of A to Z, as the class library does.
std::string NameKey(const std::string& name) { return LowerCase(name); }

}  // namespace

TComponent::TComponent(TComponent* owner) : owner_(owner), life_(std::make_shared<TComponent*>(this)) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  BeginDestroy();
  DestroyComponents();
}

void TComponent::BeginDestroy() {
  if (life_) *life_ = nullptr;
  if (owner_) {
    // Components usually go last-created first: look from the end.
    auto& list = owner_->components_;
    auto it = std::find(list.rbegin(), list.rend(), this);
    if (it != list.rend()) list.erase(std::next(it).base());
    if (!name_.empty()) {
      auto named = owner_->names_.find(NameKey(name_));
      if (named != owner_->names_.end() && named->second == this) owner_->names_.erase(named);
    }
    owner_ = nullptr;
  }
}

void TComponent::DestroyComponents() {
  // Each owned component takes itself out of the list while it is destroyed.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    std::shared_ptr<TComponent*> cell = c->LifeCell();
    c->BeforeDestruction();
    if (*cell) delete c;  // BeforeDestruction may have freed it already
  }
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (owner_) {
    auto& names = owner_->names_;
    const std::string key = NameKey(name);
    if (!name.empty()) {
      auto taken = names.find(key);
      if (taken != names.end() && taken->second != this)
        throw EComponentError(Format("A component named %s already exists", name));
    }
    if (!name_.empty()) names.erase(NameKey(name_));
    if (!name.empty()) names[key] = this;
  }
  name_ = name;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  auto found = names_.find(NameKey(name));
  return found == names_.end() ? nullptr : found->second;
}

void FreeAndNil(TComponent*& component) {
  TComponent* c = component;
  component = nullptr;
  if (!c) return;
  std::shared_ptr<TComponent*> cell = c->LifeCell();
  c->BeforeDestruction();
  if (*cell) delete c;
}

}  // namespace vcl
