// The standard dialogs: font and colour. Execute shows the dialog modally
// through the modal hub and tells whether the user confirmed it.
#pragma once
#include <string>

#include "platform/classes.h"
#include "platform/graphics.h"

namespace vcl {

class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}
  bool Execute();
  // For the hub's responder: confirm the dialog with the value it now holds.
  void Accept() { accepted_ = true; }

 protected:
  virtual const char* KindName() const = 0;
  // The real dialog, when no responder answers: true when confirmed.
  virtual bool RunNative() = 0;

 private:
  bool accepted_ = false;
};

// Starts with the font it holds, which is the one chosen last.
class TFontDialog : public TCommonDialog {
 public:
  explicit TFontDialog(TComponent* owner) : TCommonDialog(owner) {}
  TFont& Font() { return font_; }

 protected:
  const char* KindName() const override { return "Font"; }
  bool RunNative() override;

 private:
  TFont font_;
};

class TColorDialog : public TCommonDialog {
 public:
  explicit TColorDialog(TComponent* owner) : TCommonDialog(owner) {}
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }

 protected:
  const char* KindName() const override { return "Color"; }
  bool RunNative() override;

 private:
  TColor color_ = clBlack;
};

}  // namespace vcl
