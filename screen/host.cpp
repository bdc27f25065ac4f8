/*
 * Decides by object kind what a created control is called, what hint it shows and which handlers
 * it gets, with separate rules for designer and player. It also hands out the measure readers of
 * the builder units and clears the main window before another screen is built. The names matter
 * beyond display: HostForm::ButtonNumber gets a button's number back out of its name to find its
 * pictures.
 */
#include "screen/host.h"

namespace screen {

namespace {

std::string Num(int n) { return std::to_string(n); }

}  // namespace

std::string BuilderHost::ComponentName(ObjectKind kind, int index) const {
  const bool designer = IsDesigner();
  switch (kind) {
    case ObjectKind::FonTile: return "BP" + Num(index);
    case ObjectKind::BigFon: return "FON";
    case ObjectKind::FrameHoriz: return "RH" + Num(index);
    case ObjectKind::FrameVert: return "RV" + Num(index);
    case ObjectKind::Corner: return "UGOL" + Num(index);
    // The designer counts from 1 and the player from 0: picture 3 is "picture3" in one and "RIS2"
    // in the other.
    case ObjectKind::Picture: return designer ? "picture" + Num(index) : "RIS" + Num(index - 1);
    case ObjectKind::Shape: return designer ? "shape" + Num(index) : "SHAP" + Num(index - 1);
    // Here the index is the running label index from 0, so the designer adds 1: label 0 is "text1"
    // or "TLine0".
    case ObjectKind::TextLine: return designer ? "text" + Num(index + 1) : "TLine" + Num(index);
    case ObjectKind::List: return designer ? "list" + Num(index) : "LIST" + Num(index - 1);
    case ObjectKind::TextWindow: return designer ? "textwindow" + Num(index) : "TW" + Num(index - 1);
    case ObjectKind::Button: return "Nazhimalka" + Num(index);
    case ObjectKind::UraFonTile: return "uraBP" + Num(index);
    case ObjectKind::UraBigFon: return "uraFON";
    case ObjectKind::UraFrameHoriz: return "uraRH" + Num(index);
    case ObjectKind::UraFrameVert: return "uraRV" + Num(index);
    case ObjectKind::UraCorner: return "uraUGOL" + Num(index);
    case ObjectKind::UraPicture: return designer ? "picture" + Num(index) : "uraRIS" + Num(index - 1);
    case ObjectKind::UraTextLine: return designer ? "text" + Num(index + 1) : "uraTLine" + Num(index);
    // ButtonNumber strips "Nazhimalka" and then "URA", so "URANazhimalka5" gives "5". A changed
    // prefix here needs the same change there.
    case ObjectKind::UraButton: return "URANazhimalka" + Num(index);
  }
  return {};
}

MeasureReader& BuilderHost::Measures(MeasureUnit unit) {
  // The unit's value is the array place, without a range check; a further MeasureUnit needs a
  // longer measures_.
  std::optional<MeasureReader>& reader = measures_[static_cast<std::size_t>(unit)];
  // Made once and then reused, so the unit's centre flag lasts from call to call.
  if (!reader) reader.emplace(ValueLookupsIgnoreCase() ? KeyCase::IgnoreCase : KeyCase::Exact);
  return *reader;
}

DesignerHandlerSet DesignerHandlers(ObjectKind kind, bool firstLineOfBlock) {
  using K = ObjectKind;
  DesignerHandlerSet none;
  DesignerHandlerSet dropOnly;  // background pieces: an object may be dropped on them
  dropOnly.dragOver = dropOnly.dragDrop = true;
  // Filled by position in the order of the struct's fields; a field added at its end would stay
  // false here.
  DesignerHandlerSet all{true, true, true, true, true};
  switch (kind) {
    case K::FonTile: case K::BigFon: case K::Corner: case K::FrameVert:
    case K::UraFonTile: case K::UraBigFon: case K::UraCorner: case K::UraFrameHoriz:
      return dropOnly;
    case K::FrameHoriz: case K::UraFrameVert:
      return none;
    case K::Picture: case K::List: case K::TextWindow: case K::Button: case K::UraPicture: case K::UraButton:
      return all;
    case K::Shape: {
      DesignerHandlerSet shape = all;
      shape.click = false;
      return shape;
    }
    case K::TextLine: case K::UraTextLine: {
      if (firstLineOfBlock) return all;
      DesignerHandlerSet further;
      further.click = true;
      return further;
    }
  }
  return none;
}

PlayerHandlerSet PlayerHandlers(ObjectKind kind, bool pressedPictureExists) {
  PlayerHandlerSet set;
  if (kind != ObjectKind::Button && kind != ObjectKind::UraButton) return set;
  set.click = true;
  // Set as a pair, so a button without a pressed picture reacts to the click alone.
  set.mouseDown = set.mouseUp = pressedPictureExists;
  return set;
}

std::vector<vcl::TRef<vcl::TControl>> FreeScreen(BuilderHost& host,
                                                 const std::function<bool(const vcl::TControl&)>& keep) {
  vcl::TForm& form = host.Form1();
  const vcl::TControl* servants[] = {&host.ImageServant(), &host.LabelServant(), &host.VideoWindow1()};
  std::vector<vcl::TRef<vcl::TComponent>> components;
  // The list is copied before anything is freed, because freeing changes the form's own list and
  // can take other components along. The references turn empty for those, which the loop below
  // checks.
  for (int i = form.ComponentCount() - 1; i >= 0; --i) components.emplace_back(form.Components(i));
  std::vector<vcl::TRef<vcl::TControl>> kept;
  for (const vcl::TRef<vcl::TComponent>& ref : components) {
    vcl::TComponent* component = ref.get();
    if (!component) continue;  // went with an earlier one
    auto* control = dynamic_cast<vcl::TControl*>(component);
    if (!control) continue;  // the filter graph and the like stay
    bool servant = false;
    for (const vcl::TControl* s : servants) servant = servant || s == control;
    if (servant) continue;
    // The servants were passed over above, so `keep` is not asked about them and they are not
    // among the returned controls.
    if (keep && keep(*control)) {
      kept.emplace_back(control);
      continue;
    }
    // This clears the local pointer; the references held elsewhere empty themselves.
    vcl::FreeAndNil(component);
  }
  return kept;
}

std::string BuilderHost::HintFor(ObjectKind kind, const std::string& componentName, const std::string& fileName,
                                 int blockNumber) const {
  if (!IsDesigner()) return {};
  switch (kind) {
    case ObjectKind::Picture:
    case ObjectKind::UraPicture:
    case ObjectKind::Button:
    case ObjectKind::UraButton:
      return " " + componentName + " (" + fileName + ") ";
    case ObjectKind::Shape:
    case ObjectKind::TextWindow:
      return " " + componentName;
    case ObjectKind::List:
      return " " + componentName + " ";
    case ObjectKind::TextLine:
    case ObjectKind::UraTextLine:
      // Names the block and not the label: if block 2 starts at label index 3, that label is
      // called "text4" but its hint is "text2".
      return "text" + Num(blockNumber);
    default:
      return {};
  }
}

}  // namespace screen
