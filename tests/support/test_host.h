// A builder host for tests, in either flavour: a main window on the host base
// form that the two programs' main windows derive from; and a task folder
// made in a temporary directory. The host records what the builders ask of it
// (missing-file reports, sounds, videos, handlers) instead of playing, and
// attaches handlers where the two programs do, so that tests can see which
// events each object reacts to.
#pragma once
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

#include "platform/classes.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "platform/video.h"
#include "screen/host.h"
#include "screen/host_form.h"
#include "tests/support/crlf.h"

namespace testsupport {

// A task folder of a test. Texts are written as given (cp1251 bytes), every
// line ended by CR LF.
class TaskDir {
 public:
  TaskDir() { dir_.setAutoRemove(true); }
  bool Valid() const { return dir_.isValid(); }
  // The folder's path with a trailing "/", as TaskFolder holds it.
  std::string Path() const { return dir_.path().toStdString() + "/"; }
  std::string File(const std::string& name) const { return Path() + name; }

  void Write(const std::string& name, const std::vector<std::string>& lines) const {
    WriteRaw(name, CrLfLines(lines));
  }
  void WriteRaw(const std::string& name, const std::string& bytes) const {
    QFile f(QString::fromStdString(File(name)));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  // A picture of one colour; the format follows the extension (".bmp",
  // ".png", ...). With `alpha` below 255 the picture is saved with that alpha.
  void Picture(const std::string& name, int w, int h, QColor fill = QColor(Qt::red), int alpha = 255) const {
    QImage img(w, h, alpha < 255 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    fill.setAlpha(alpha);
    img.fill(fill);
    img.save(QString::fromStdString(File(name)));
  }
  // Any QImage, saved by the extension.
  void Save(const std::string& name, const QImage& img) const { img.save(QString::fromStdString(File(name))); }
  void Remove(const std::string& name) const { QFile::remove(QString::fromStdString(File(name))); }

 private:
  QTemporaryDir dir_;
};

class TestHost : public screen::HostForm {
 public:
  // The designer's video window colour.
  static constexpr vcl::TColor kDesignerVideoColour = 12039936;
  // Handler bits as HandlersOf reports them.
  enum : unsigned { kDragOver = 1, kDragDrop = 2, kEndDrag = 4, kMouseDown = 8, kMouseUp = 16, kClick = 32 };

  struct VideoCall {
    std::string fileName;  // VideoFileName at the call
    int left = 0, top = 0, width = 0, height = 0;
  };
  struct Attachment {
    screen::ObjectKind kind;
    vcl::TRef<vcl::TControl> control;
    bool firstLineOfBlock = false;
    bool pressedPictureExists = false;
  };

  explicit TestHost(screen::Flavour flavour, int clientWidth = 1000, int clientHeight = 700)
      : screen::HostForm(nullptr, flavour == screen::Flavour::Designer ? kDesignerVideoColour : vcl::clBlack),
        flavour_(flavour) {
    SetClientWidth(clientWidth);
    SetClientHeight(clientHeight);
    TaskFolder = task_.Path();
  }
  ~TestHost() override = default;

  // The host's own task folder (TaskFolder points into it).
  const TaskDir& Task() const { return task_; }

  // ---- BuilderHost ----------------------------------------------------------
  screen::Flavour GetFlavour() const override { return flavour_; }
  void AttachHandlers(screen::ObjectKind kind, vcl::TControl& control, bool firstLineOfBlock,
                      bool pressedPictureExists) override {
    attachments.push_back({kind, &control, firstLineOfBlock, pressedPictureExists});
    const unsigned bits = IsDesigner() ? DesignerHandlers(kind, firstLineOfBlock)
                                       : PlayerHandlers(kind, pressedPictureExists);
    vcl::TControl* c = &control;
    if (bits & kDragOver)
      c->OnDragOver = [this, c](vcl::TObject*, vcl::TObject*, int, int, vcl::TDragState, bool& accept) {
        accept = true;
        events.push_back("dragover " + c->Name());
      };
    if (bits & kDragDrop)
      c->OnDragDrop = [this, c](vcl::TObject*, vcl::TObject*, int, int) { events.push_back("drop " + c->Name()); };
    if (bits & kEndDrag)
      c->OnEndDrag = [this, c](vcl::TObject*, vcl::TObject*, int, int) { events.push_back("enddrag " + c->Name()); };
    if (bits & kMouseDown)
      c->OnMouseDown = [this, c](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
        events.push_back("mousedown " + c->Name());
      };
    if (bits & kMouseUp)
      c->OnMouseUp = [this, c](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
        events.push_back("mouseup " + c->Name());
      };
    if (bits & kClick) c->OnClick = [this, c](vcl::TObject*) { events.push_back("click " + c->Name()); };
  }
  void ShowFileError(const std::string& text) override { fileErrors.push_back(text); }
  void PlayAudio(const std::string& fileName) override { audioCalls.push_back(fileName); }
  void PrepareMedia(const std::string& soundFile, const std::string& videoFile) override {
    prepareCalls.push_back({soundFile, videoFile});
  }
  void PlayVideo() override {
    vcl::TVideoWindow& w = VideoWindow1();
    videoCalls.push_back({VideoFileName, w.Left(), w.Top(), w.Width(), w.Height()});
  }
  // The player's rule, by name and the victory flag.
  std::string ButtonPicturesFile(const vcl::TControl& button) const override {
    if (button.Name().find("URANazhimalka") != std::string::npos)
      return TaskFolder + (Victory ? "victorypictures.txt" : "lostpictures.txt");
    return TaskFolder + "allbuttons.txt";
  }

  // ---- what the builders did -----------------------------------------------
  std::vector<std::string> fileErrors;  // texts passed to ShowFileError
  std::vector<std::string> audioCalls;  // file names passed to PlayAudio
  std::vector<std::pair<std::string, std::string>> prepareCalls;  // sound and video told ahead
  std::vector<VideoCall> videoCalls;    // one per PlayVideo
  std::vector<Attachment> attachments;  // one per AttachHandlers
  std::vector<std::string> events;      // handler runs: "click Nazhimalka1" ...

  const Attachment* AttachmentOf(const vcl::TControl* control) const {
    for (const Attachment& a : attachments)
      if (a.control.get() == control) return &a;
    return nullptr;
  }
  // The handlers set on a control, as the bits above.
  static unsigned HandlersOf(const vcl::TControl& c) {
    return (c.OnDragOver ? kDragOver : 0u) | (c.OnDragDrop ? kDragDrop : 0u) | (c.OnEndDrag ? kEndDrag : 0u) |
           (c.OnMouseDown ? kMouseDown : 0u) | (c.OnMouseUp ? kMouseUp : 0u) | (c.OnClick ? kClick : 0u);
  }
  // What each program attaches, by kind.
  static unsigned DesignerHandlers(screen::ObjectKind kind, bool firstLineOfBlock) {
    const screen::DesignerHandlerSet h = screen::DesignerHandlers(kind, firstLineOfBlock);
    return (h.dragOver ? kDragOver : 0u) | (h.dragDrop ? kDragDrop : 0u) | (h.endDrag ? kEndDrag : 0u) |
           (h.mouseDown ? kMouseDown : 0u) | (h.click ? kClick : 0u);
  }
  static unsigned PlayerHandlers(screen::ObjectKind kind, bool pressedPictureExists) {
    const screen::PlayerHandlerSet h = screen::PlayerHandlers(kind, pressedPictureExists);
    return (h.click ? kClick : 0u) | (h.mouseDown ? kMouseDown : 0u) | (h.mouseUp ? kMouseUp : 0u);
  }

  // Frees every control of the main window but the measuring image, the
  // measuring label, the video window and `keep`, as the hosts do before a
  // build.
  void FreeScreen(const vcl::TControl* keep = nullptr) {
    screen::HostForm::FreeScreen([keep](const vcl::TControl& c) { return &c == keep; });
  }

  // Place of a control among the main window's children (its stacking within
  // its layer follows this order: later ones are drawn over earlier ones).
  int StackIndex(const vcl::TControl* control) const {
    for (int i = 0; i < ControlCount(); ++i)
      if (Controls(i) == control) return i;
    return -1;
  }
  vcl::TComponent* Find(const std::string& name) const { return FindComponent(name); }

 private:
  screen::Flavour flavour_;
  TaskDir task_;
};

}  // namespace testsupport
