#include "platform/classes.h"

#include <algorithm>

#include "platform/sysutils.h"

namespace vcl {

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && LowerCase(a) == LowerCase(b);
}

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
    auto& list = owner_->components_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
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
  if (owner_ && !name.empty()) {
    for (TComponent* c : owner_->components_) {
      if (c != this && SameNameIgnoringCase(c->name_, name))
        throw EComponentError(Format("A component named %s already exists", name));
    }
  }
  name_ = name;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_) {
    if (SameNameIgnoringCase(c->name_, name)) return c;
  }
  return nullptr;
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
