#include "platform/extctrls.h"

#include "platform/qt_private.h"

namespace vcl {

// ---------------------------------------------------------------------------
// TImage

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  width_ = 105;
  height_ = 105;
  picture_.OnChange = [this] { PictureChanged(); };
}

void TImage::PictureChanged() {
  if (autoSize_) SetBounds(left_, top_, picture_.Width(), picture_.Height());
  Invalidate();
}

void TImage::SetStretch(bool v) {
  if (v == stretch_) return;
  stretch_ = v;
  Invalidate();
}

void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  // At run time the control takes the picture's size, 0 x 0 for no picture.
  if (v) SetBounds(left_, top_, picture_.Width(), picture_.Height());
}

void TImage::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  Invalidate();
}

void TImage::SetTiled(bool v) {
  if (v == tiled_) return;
  tiled_ = v;
  Invalidate();
}

void TImage::Paint(PaintContext& context) {
  TPicture::Impl* pic = picture_.impl();
  if (!pic || pic->image.isNull()) return;
  const QRect& exposed = context.exposed;
  if (exposed.isEmpty()) return;
  if (tiled_) {
    // The picture repeated from the upper left corner, unscaled: only the
    // blocks that meet the exposed part are drawn.
    const QImage& block = pic->TileBlock();
    const int bw = block.width(), bh = block.height();
    for (int y = exposed.top() / bh * bh; y <= exposed.bottom(); y += bh)
      for (int x = exposed.left() / bw * bw; x <= exposed.right(); x += bw) context.painter.drawImage(QPoint(x, y), block);
  } else if (stretch_) {
    // Scaled from the source straight onto the exposed part (nearest pixel,
    // as a fast stretch does): no copy of the picture at the control's size
    // is ever made, however large the control.
    const QImage& source = transparent_ ? pic->Transparent() : pic->image;
    context.painter.save();
    context.painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    context.painter.setClipRect(exposed, Qt::IntersectClip);
    context.painter.drawImage(QRectF(context.rect), source);
    context.painter.restore();
  } else {
    const QImage& image = transparent_ ? pic->Transparent() : pic->image;
    context.painter.drawImage(QPoint(0, 0), image);  // the upper left part, unscaled
  }
}

bool TImage::PaintsOpaque() const {
  const TPicture::Impl* pic = picture_.impl();
  if (!pic || pic->image.isNull() || transparent_ || pic->image.hasAlphaChannel()) return false;
  // Stretched or repeated, it fills its bounds; else only when it is at
  // least as large.
  return stretch_ || tiled_ || (pic->image.width() >= width_ && pic->image.height() >= height_);
}

// ---------------------------------------------------------------------------
// TShape

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
  width_ = 65;
  height_ = 65;
  pen_.OnChange = [this] { Invalidate(); };
  brush_.OnChange = [this] { Invalidate(); };
}

void TShape::SetShape(TShapeType s) {
  if (s == shape_) return;
  shape_ = s;
  Invalidate();
}

void TShape::Paint(PaintContext& context) {
  QPainter& p = context.painter;
  // The outline lies inside the bounds; a pen width of 0 draws one pixel, as
  // width 1 does.
  int pw = std::max(1, pen_.Width());
  qreal x = 0, y = 0;
  qreal w = width_, h = height_;
  qreal s = std::min(w, h);
  bool square = shape_ == TShapeType::stSquare || shape_ == TShapeType::stRoundSquare || shape_ == TShapeType::stCircle;
  if (square) {
    x += std::floor((w - s) / 2);
    y += std::floor((h - s) / 2);
    w = h = s;
  }
  if (w <= 0 || h <= 0) return;
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(ToQColor(pen_.Color()));
  pen.setWidth(pw);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(ToQColor(brush_.Color()));
  QRectF r(x + pw / 2.0, y + pw / 2.0, std::max<qreal>(0, w - pw), std::max<qreal>(0, h - pw));
  switch (shape_) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare: p.drawRect(r); break;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare: {
      // Corners are quarter ellipses a quarter of the shorter side across.
      qreal radius = std::min(w, h) / 8.0;
      p.drawRoundedRect(r, radius, radius);
      break;
    }
    case TShapeType::stEllipse:
    case TShapeType::stCircle: p.drawEllipse(r); break;
  }
}

}  // namespace vcl
