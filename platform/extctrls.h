// Pictures and shapes: graphic controls.
#pragma once
#include "platform/controls.h"

namespace vcl {

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  TPicture& Picture() { return picture_; }
  // Stretch on: the picture is scaled to the control. Stretch off, AutoSize
  // off: the picture's upper left part is shown unscaled. AutoSize on: the
  // control takes the picture's natural size.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  // A picture with an alpha channel or a transparent colour of its own is drawn
  // with it; any other picture has the colour of its bottom-left pixel made
  // transparent.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  // Tiled on: the picture is repeated unscaled from the upper left corner over
  // the whole control, as a grid of AutoSize images would show it.
  bool Tiled() const { return tiled_; }
  void SetTiled(bool v);
  void Paint(PaintContext& context) override;
  bool PaintsOpaque() const override;

 private:
  void PictureChanged();
  TPicture picture_;
  bool stretch_ = false;
  bool autoSize_ = false;
  bool transparent_ = false;
  bool tiled_ = false;
};

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* owner);
  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType s);
  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  void Paint(PaintContext& context) override;

 private:
  TShapeType shape_ = TShapeType::stRectangle;
  TPen pen_;
  TBrush brush_;
};

}  // namespace vcl
