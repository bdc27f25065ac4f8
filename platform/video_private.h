// The widget behind a video window (Qt inside, platform-only).
#pragma once
#include <QImage>
#include <QVideoFrame>
#include <QWidget>

namespace vcl {

// Paints the latest frame of its filter graph over the whole widget, the
// control's colour while there is none. Painting from the frames (rather than through a native
// video widget) also makes the picture visible in a grab of the widget.
class VideoSurface : public QWidget {
 public:
  explicit VideoSurface(QWidget* parent = nullptr);
  void SetFrame(const QVideoFrame& frame);  // an invalid frame clears the picture
  bool HasFrame() const { return frame_.isValid(); }
  int FramesShown() const { return framesShown_; }  // valid frames handed over so far
  QImage CurrentImage();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVideoFrame frame_;
  QImage image_;  // frame_ converted, made when first painted
  int framesShown_ = 0;
};

}  // namespace vcl
