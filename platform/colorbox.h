// A drop-down list of colours, each shown as a swatch and its name: a custom
// entry first ("Custom..."), then the standard, the extended and the system
// colours. Picking the custom entry opens the colour dialog; confirming it
// makes the custom entry that colour.
#pragma once
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/stddialogs.h"

namespace vcl {

class TColorBox : public TWinControl {
 public:
  explicit TColorBox(TComponent* owner);
  ~TColorBox() override;

  // Setting it from code never fires OnChange. A colour the list lacks goes
  // into the custom entry.
  TColor Selected() const;
  void SetSelected(TColor color);
  int ItemIndex() const;
  int Count() const { return static_cast<int>(colors_.size()); }
  TColor Colors(int index) const { return colors_[static_cast<size_t>(index)]; }
  const std::string& ColorNames(int index) const { return names_[static_cast<size_t>(index)]; }
  void FontChanged() override;

  // Fires when the user picks a colour.
  TNotifyEvent OnChange;

  // Platform-internal: the user picked the entry at index.
  void UserPicked(int index);

 private:
  void SetCustom(TColor color);
  std::vector<TColor> colors_;
  std::vector<std::string> names_;
  int index_ = -1;
  TColorDialog* dialog_;
};

}  // namespace vcl
