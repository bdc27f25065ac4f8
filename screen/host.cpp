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
    case ObjectKind::Picture: return designer ? "picture" + Num(index) : "RIS" + Num(index - 1);
    case ObjectKind::Shape: return designer ? "shape" + Num(index) : "SHAP" + Num(index - 1);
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
    case ObjectKind::UraButton: return "URANazhimalka" + Num(index);
  }
  return {};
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
      return "text" + Num(blockNumber);
    default:
      return {};
  }
}

}  // namespace screen
