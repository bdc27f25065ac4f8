// Components: owner, unique names within the owner, creation order, and
// references that go empty when the component they name is freed.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vcl {

class TObject {
 public:
  virtual ~TObject() = default;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;  // frees the components it owns, the last created first
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // Raises EComponentError "A component named %s already exists" when another
  // component of the same owner has that name (compared ignoring case).
  void SetName(const std::string& name);

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_[static_cast<size_t>(index)]; }
  TComponent* FindComponent(const std::string& name) const;  // ignoring case; nullptr when none

  // The cell that TRef shares: it holds this component until it is freed.
  const std::shared_ptr<TComponent*>& LifeCell() const { return life_; }

  // Runs while the object is still whole, just before it is deleted by its
  // owner or by FreeAndNil (forms fire OnDestroy here). Free components that
  // way rather than with a bare delete.
  virtual void BeforeDestruction() {}

 protected:
  // Frees the owned components now, the last created first. Derived classes
  // call it at the start of their destructor so that the owned components go
  // while the owner is still whole.
  void DestroyComponents();
  // Empties every TRef to this component and takes it out of its owner; safe
  // to call more than once. Derived destructors call it first.
  void BeginDestroy();

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
  // The owned components by name, lower-cased: a screen holds well over a
  // thousand components, and every new name is checked against all of them.
  std::unordered_map<std::string, TComponent*> names_;
  std::shared_ptr<TComponent*> life_;
};

// A reference to a component that becomes empty when the component is freed,
// so that no table ever reaches a freed object.
template <class T>
class TRef {
 public:
  TRef() = default;
  TRef(T* p) : cell_(p ? p->LifeCell() : nullptr) {}  // NOLINT: implicit like a raw pointer
  T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const TRef& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  std::shared_ptr<TComponent*> cell_;
};

// Delete a component now: it leaves its owner and parent, and every TRef to it
// goes empty.
void FreeAndNil(TComponent*& component);

}  // namespace vcl
