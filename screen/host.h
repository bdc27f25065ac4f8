// The contract between the screen builders and the program that hosts them:
// the main window and its members, the object tables, the shared globals, the
// callbacks, and what differs between the designer and the player (lookups,
// component names, hints, handlers).
//
// A program's main window implements this through the host base form
// (screen/host_form.h), which holds what both programs share.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "platform/video.h"
#include "screen/measures.h"

namespace screen {

enum class Flavour { Designer, Player };

struct TextBlockInfo {
  int FirstLabel = 0;
  int LabelCount = 0;
};

template <class T>
using Table = std::vector<vcl::TRef<T>>;

// One table per kind; place N-1 holds object N, with empty places for missing
// numbers. Freed objects drop out by themselves (TRef).
struct ObjectTables {
  Table<vcl::TImage> FonTiles;
  vcl::TRef<vcl::TImage> BigFonImage;
  Table<vcl::TImage> Corners;
  Table<vcl::TImage> FrameTiles;
  Table<vcl::TImage> Pictures;
  Table<vcl::TShape> Shapes;
  Table<vcl::TLabel> TextLineLabels;
  Table<vcl::TListBox> Lists;
  Table<vcl::TEdit> TextWindows;
  Table<vcl::TImage> Buttons;
  Table<vcl::TImage> UraButtons;
};

// What a created object is, for names, hints and handlers.
enum class ObjectKind {
  FonTile, BigFon, FrameHoriz, FrameVert, Corner, Picture, Shape, TextLine, List, TextWindow, Button,
  UraFonTile, UraBigFon, UraFrameHoriz, UraFrameVert, UraCorner, UraPicture, UraTextLine, UraButton
};

// The builder units that read measures, each with readers and a centre flag
// of its own.
enum class MeasureUnit { Backpic, Nadpisi, Edits, Knopki, Ura };

// The handlers the designer attaches to a created object, by kind: the
// design screen's drag over, drop, end of drag, mouse down and click. Only
// the first line label of a text block can be taken hold of; every line label
// selects its block.
struct DesignerHandlerSet {
  bool dragOver = false;
  bool dragDrop = false;
  bool endDrag = false;
  bool mouseDown = false;
  bool click = false;
};
DesignerHandlerSet DesignerHandlers(ObjectKind kind, bool firstLineOfBlock);

// The handlers the player attaches to a created object, by kind: only buttons
// react, to a click, and to mouse down and up when a pressed picture exists.
struct PlayerHandlerSet {
  bool click = false;
  bool mouseDown = false;
  bool mouseUp = false;
};
PlayerHandlerSet PlayerHandlers(ObjectKind kind, bool pressedPictureExists);

class BuilderHost {
 public:
  virtual ~BuilderHost() = default;

  // ---- flavour -----------------------------------------------------------
  virtual Flavour GetFlavour() const = 0;
  bool IsDesigner() const { return GetFlavour() == Flavour::Designer; }
  // Value lookups of the builders: the designer ignores case, the player is exact.
  virtual bool ValueLookupsIgnoreCase() const { return IsDesigner(); }
  // Component name of a created object. `index` is the object number N, the
  // tile place k, or the running label index i, as the kind has it.
  virtual std::string ComponentName(ObjectKind kind, int index) const;
  // Hint of a created object; empty means no hint (the player gives none).
  // `fileName` is the picture file as written; `blockNumber` the text block N.
  virtual std::string HintFor(ObjectKind kind, const std::string& componentName,
                              const std::string& fileName, int blockNumber) const;
  // Attach the program's handlers. `firstLineOfBlock` marks a text block's
  // first label; `pressedPictureExists` a button whose pressed picture exists.
  virtual void AttachHandlers(ObjectKind kind, vcl::TControl& control, bool firstLineOfBlock,
                              bool pressedPictureExists) = 0;

  // ---- callbacks -----------------------------------------------------------
  // Report a missing file in the modal error window (returns when closed).
  virtual void ShowFileError(const std::string& text) = 0;
  virtual void PlayAudio(const std::string& fileName) = 0;
  virtual void PlayVideo() = 0;
  // The sound and the video (full paths; either may be empty) that the build
  // now starting is going to play, so that their loading can start at once
  // and go on beside the build. Only a hint: the plays decide as before.
  virtual void PrepareMedia(const std::string& /*soundFile*/, const std::string& /*videoFile*/) {}
  // Whether a click of `control` is running now. Clicks nest while a "pause"
  // lets waiting messages through, so when the Ura screen replaces the screen
  // more than the clicked button may be in the middle of its click; those are
  // kept (hidden) instead of freed. The player tells; the designer runs no
  // clicks.
  virtual bool ClickRunning(const vcl::TControl& control) const {
    (void)control;
    return false;
  }

  // ---- measures ------------------------------------------------------------
  // This host's readers of a builder unit. Their key case is the program's
  // (that of the value lookups), fixed when they are first used: a build of
  // another host, in the other flavour, changes nothing here.
  MeasureReader& Measures(MeasureUnit unit);

  // ---- the main window -------------------------------------------------------
  virtual vcl::TForm& Form1() = 0;
  virtual vcl::TImage& ImageServant() = 0;
  virtual vcl::TLabel& LabelServant() = 0;
  virtual vcl::TVideoWindow& VideoWindow1() = 0;
  virtual vcl::TFilterGraph& FilterGraph1() = 0;
  ObjectTables& Tables() { return tables_; }

  // ---- shared globals ------------------------------------------------------
  std::string TaskFolder;  // ends in "/"
  std::vector<TextBlockInfo> TextLabelMap;
  std::string VideoFileName;
  std::string PlayerExeName;
  bool Victory = false;  // the player's victory flag

 private:
  ObjectTables tables_;
  std::array<std::optional<MeasureReader>, 5> measures_;
};

// Frees the screen of the host's main window: every control, from the last
// component to the first, but the measuring image, the measuring label, the
// video window and the controls for which `keep` is true, which stay as they
// are and are returned. Other components (the filter graph) stay. Freed
// controls drop out of the object tables by themselves.
std::vector<vcl::TRef<vcl::TControl>> FreeScreen(BuilderHost& host,
                                                 const std::function<bool(const vcl::TControl&)>& keep = {});

}  // namespace screen
