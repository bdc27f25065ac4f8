// Labels, edit fields, list boxes and push buttons.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace vcl {

// Plain text only. A single "&" is not shown and underlines the next
// character; "&&" shows one "&" (in drawing and in measuring alike).
struct LabelLayout;

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  ~TLabel() override;
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // With AutoSize on the label takes the size of its caption; with WordWrap
  // too, wrapped within its current width (narrower when the text is shorter,
  // wider only for a single longer word).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  void SetBounds(int left, int top, int width, int height) override;
  void Paint(PaintContext& context) override;
  void FontChanged() override;

 private:
  void AdjustBounds();
  // The caption's lines, wrapped once per caption, font and width.
  const LabelLayout& Layout();
  std::string caption_;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool transparent_ = false;
  std::unique_ptr<LabelLayout> layout_;
};

struct EditImpl;

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  // A field of a form that holds many: drawn as its line edit until it is
  // first used (it gets the focus, a mouse button goes down on it or its
  // selection is asked for), and then that line edit. It looks and works
  // the same and is made in a fraction of the time.
  struct DrawnUntilUsed {};
  TEdit(TComponent* owner, DrawnUntilUsed);
  ~TEdit() override;
  std::string Text() const;  // cp1251
  void SetText(const std::string& text);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  void SetColor(TColor color) override;
  void FontChanged() override;
  // The selection, in characters of the text.
  void SelectAll();
  int SelStart() const;
  int SelLength() const;

 protected:
  void WidgetParented() override;

 private:
  TEdit(TComponent* owner, WinControlImpl* impl);
  void ApplyLookNow();
  bool autoSize_ = true;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  bool lookPending_ = false;  // colour and font not yet given to the widget
};

class TStrings {
 public:
  int Add(const std::string& s);
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Strings(int i) const { return items_[static_cast<size_t>(i)]; }
  const std::string& operator[](int i) const { return Strings(i); }
  void Clear();
  std::function<void()> OnChange;

 private:
  std::vector<std::string> items_;
};

class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* owner);
  ~TListBox() override;
  TStrings& Items() { return items_; }
  const TStrings& Items() const { return items_; }
  // The selected item, -1 when none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  int ScrollWidth() const { return scrollWidth_; }
  void SetScrollWidth(int w);
  void SetColor(TColor color) override;
  void FontChanged() override;

 private:
  TStrings items_;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  int scrollWidth_ = 0;
};

// A push button. OnClick runs on a left click; a disabled button takes no
// mouse input. With WordWrap the caption breaks at blanks within the button.
class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  ~TButton() override;
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  void FontChanged() override;

 private:
  std::string caption_;
  bool enabled_ = true;
  bool wordWrap_ = false;
};

// A multi-line edit field: lines are never wrapped and both scroll bars
// show when the text needs them. Its lines are what the field holds now,
// typed text included (cp1251).
class TMemo;

class TMemoLines {
 public:
  int Count() const;
  std::string Strings(int i) const;
  std::string operator[](int i) const { return Strings(i); }
  int Add(const std::string& s);  // a new last line
  void Clear();
  // Every line; the text without a line end after its last line.
  std::vector<std::string> All() const;
  std::string Text() const;
  void SetText(const std::string& text);  // lines split at CR LF, LF or CR

 private:
  friend class TMemo;
  explicit TMemoLines(TMemo* memo) : memo_(memo) {}
  TMemo* memo_;
};

class TMemo : public TWinControl {
 public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;
  TMemoLines& Lines() { return lines_; }
  const TMemoLines& Lines() const { return lines_; }
  void SetColor(TColor color) override;
  void FontChanged() override;

 private:
  TMemoLines lines_{this};
};

}  // namespace vcl
