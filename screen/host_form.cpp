#include "screen/host_form.h"

#include <cstdint>
#include <cstdlib>

#include "platform/files.h"
#include "screen/Stroki_functions.h"
#include "screen/description.h"

namespace screen {

std::string PlayerFileName(const std::string& exePath) {
  const std::size_t cut = exePath.find_last_of("/\\");
  return cut == std::string::npos ? exePath : exePath.substr(cut + 1);
}

std::string TaskFolderFor(const std::string& workDir, const std::string& playerExeName) {
  return workDir + "data_" + ReplaceAll(".exe", "", playerExeName) + "/";
}

HostForm::HostForm(vcl::TComponent* owner, vcl::TColor videoWindowColour) : vcl::TForm(owner) {
  imageServant_ = vcl::MakeControl<vcl::TImage>(this, "ImageServant", false);
  imageServant_->SetAutoSize(true);
  imageServant_->SetTransparent(true);

  labelServant_ = new vcl::TLabel(this);
  labelServant_->SetName("LabelServant");
  // Its own font before the form's could reach it: it is never measured in
  // the form's font.
  labelServant_->Font().SetName("Arial");
  labelServant_->Font().SetHeight(-23);
  labelServant_->SetParent(this);
  labelServant_->SetVisible(false);

  filterGraph_ = new vcl::TFilterGraph(this);
  filterGraph_->SetName("FilterGraph1");

  videoWindow_ = vcl::MakeControl<vcl::TVideoWindow>(this, "VideoWindow1", false);
  videoWindow_->SetColor(videoWindowColour);
  videoWindow_->SetFilterGraph(filterGraph_);
}

HostForm::~HostForm() {
  // Normally done by the program's own destructor already.
  BeforeDestruction();
  BeginDestroy();
  DestroyComponents();
}

// ---- media -------------------------------------------------------------------

void HostForm::OpenMedia() { vcl::BASS_Init(-1, 44100, 0, this, nullptr); }

void HostForm::CloseMedia() {
  if (filterGraph_) {
    if (videoWindow_) videoWindow_->SetFilterGraph(nullptr);
    vcl::TComponent* graph = filterGraph_;
    filterGraph_ = nullptr;
    vcl::FreeAndNil(graph);
  }
  vcl::BASS_Free();
}

// ---- sound and video -----------------------------------------------------------

void HostForm::PlayAudio(const std::string& fileName) {
  if (SoundStream != 0) {
    vcl::BASS_ChannelStop(SoundStream);
    vcl::BASS_StreamFree(SoundStream);
  }
  SoundStream = vcl::BASS_StreamCreateFile(false, fileName.c_str(), 0, 0, 0);
  if (SoundStream != 0) vcl::BASS_ChannelPlay(SoundStream, false);
}

void HostForm::PrepareMedia(const std::string& soundFile, const std::string& videoFile) {
  if (!soundFile.empty()) vcl::PrepareSoundFile(soundFile);
  if (!videoFile.empty()) vcl::PrepareVideoFile(videoFile);
}

namespace {

int Centre(int outer, int inner) { return RoundHalfEven(static_cast<long double>(outer - inner) / 2); }

// size * videoOther / videoSame, the product wrapped to 32 bits as the
// original arithmetic has it.
int Proportional(int size, int videoOther, int videoSame) {
  const auto product = static_cast<std::int32_t>(static_cast<std::int64_t>(size) * videoOther);
  return RoundHalfEven(static_cast<long double>(product) / videoSame);
}

}  // namespace

void HostForm::PlayVideo() {
  vcl::TVideoWindow& window = *videoWindow_;
  vcl::TFilterGraph& graph = *filterGraph_;
  const int cw = ClientWidth(), ch = ClientHeight();
  int w = window.Width(), h = window.Height(), left = window.Left(), top = window.Top();
  // A window standing within 6 pixels of the centre of an axis counts as
  // centred there; only such an axis is centred again for a computed size.
  const bool centredV = std::abs(top - Centre(ch, h)) < 7;
  const bool centredH = std::abs(left - Centre(cw, w)) < 7;

  graph.ClearGraph();
  graph.SetActive(true);
  graph.RenderFile(VideoFileName);

  int vw = 0, vh = 0;
  // The natural size only matters for a size left at 0; asking for it waits
  // for the first frame. A file without a picture (a sound only) gives no
  // natural size: the window then keeps the sizes it has, whatever they are,
  // rather than dividing by a zero size.
  if ((w == 0 || h == 0) && graph.GetVideoSize(vw, vh) && vw > 0 && vh > 0) {
    if (h == 0 && w == 0) {
      h = vh;
      w = vw;
      if (centredV) top = Centre(ch, h);
      if (centredH) left = Centre(cw, w);
    }
    if (h == 0) {
      h = Proportional(w, vh, vw);
      if (centredV) top = Centre(ch, h);
    }
    if (w == 0) {
      w = Proportional(h, vw, vh);
      if (centredH) left = Centre(cw, w);
    }
  }
  window.SetBounds(left, top, w, h);
  if (!window.Visible()) window.Show();
  graph.Play();
}

// ---- buttons ----------------------------------------------------------------------

std::string HostForm::ButtonNumber(const std::string& componentName) {
  return ReplaceAll("URA", "", ReplaceAll("Nazhimalka", "", componentName));
}

void HostForm::ShowPressedPicture(vcl::TObject* button) { LoadButtonPicture(button, "*pressedname*"); }

void HostForm::ShowNormalPicture(vcl::TObject* button) { LoadButtonPicture(button, "*name*"); }

void HostForm::LoadButtonPicture(vcl::TObject* sender, const std::string& keyWord) {
  auto* image = dynamic_cast<vcl::TImage*>(sender);
  if (!image) return;
  const std::string file = ButtonPicturesFile(*image);
  if (!vcl::FileExists(file)) return;
  const std::string value = ReadValue(*this, file, "*button" + ButtonNumber(image->Name()) + keyWord);
  if (!value.empty() && vcl::FileExists(TaskFolder + value)) image->Picture().LoadFromFile(TaskFolder + value);
}

}  // namespace screen
