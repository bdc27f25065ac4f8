// A video frame as a picture, converted in software (platform-only).
#pragma once
#include <QImage>
#include <QVideoFrame>

namespace vcl {

// The frame's picture, made from its mapped planes without any graphics
// context (the conversion through Qt's own route sets up an OpenGL context
// the first time, which costs a tenth of a second and tens of megabytes).
// A frame of a layout this does not know goes Qt's route.
QImage VideoFrameImage(const QVideoFrame& frame);

}  // namespace vcl
