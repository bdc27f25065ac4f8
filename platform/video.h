// Video playback in place of the video components: a filter graph that renders
// and plays a file, and the windowed control that shows it. Videos play on
// threads of their own and go on while the calling thread is busy.
#pragma once
#include <string>

#include "platform/classes.h"
#include "platform/controls.h"

namespace vcl {

class TVideoWindow;
class VideoSurface;  // platform-private: the widget that paints the frames

class TFilterGraph : public TComponent {
 public:
  explicit TFilterGraph(TComponent* owner);
  ~TFilterGraph() override;
  void ClearGraph();
  bool Active() const { return active_; }
  void SetActive(bool active);  // false stops and releases the media
  // Drops what was rendered before and makes the graph active. Raises
  // EVideoError with a message saying why when the file cannot be rendered
  // (missing, no decoder, not a media file). Rendered, it is not yet played.
  void RenderFile(const std::string& fileName);
  void Play();
  void Stop();  // keeps the place and the picture; Play goes on from there
  bool Playing() const;  // false again once the media has ended
  // The video's natural size, from its first frame (which may take a few
  // seconds at most to come); false when there is no picture stream or no
  // size.
  bool GetVideoSize(int& width, int& height);

  // Frames that reached the graph's sink since the file was rendered (tests).
  int FramesSeen() const;

  // Platform-internal binding; TVideoWindow::SetFilterGraph binds both ways.
  void SetVideoWindow(TVideoWindow* window);
  TVideoWindow* VideoWindow() const;

  struct Impl;

 private:
  Impl* impl_ = nullptr;
  bool active_ = false;
};

// Says that a graph is likely to render this file soon, so that the media
// framework starts loading it now, beside the caller's other work. The next
// RenderFile of the same, unchanged file takes that load over; it decides and
// behaves exactly as without the hint. A hint not taken up is dropped by the
// next one or by a render of another file.
void PrepareVideoFile(const std::string& fileName);

// Black until its graph has a frame; the picture fills the whole window.
class TVideoWindow : public TWinControl {
 public:
  explicit TVideoWindow(TComponent* owner);
  ~TVideoWindow() override;
  TFilterGraph* FilterGraph() const { return graph_; }
  void SetFilterGraph(TFilterGraph* graph);  // nullptr unbinds

  VideoSurface* Surface() const { return surface_; }  // platform-internal

 private:
  TFilterGraph* graph_ = nullptr;
  VideoSurface* surface_ = nullptr;
};

}  // namespace vcl
