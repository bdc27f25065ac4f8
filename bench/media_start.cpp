// How long starting a sound or a video holds up the user-interface thread:
// creating a stream decides at once whether the file can be played, and
// rendering a video waits for its first frame to know its size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/bass.h"
#include "platform/forms.h"
#include "platform/video.h"

namespace {

std::string Media(const char* name) {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "fixtures" /
          "media" / name)
      .string();
}

void StartSound(benchmark::State& state, const char* file) {
  const std::string path = Media(file);
  vcl::BASS_Init(-1, 44100, 0, nullptr, nullptr);
  vcl::HSTREAM stream = 0;
  for (auto _ : state) {
    if (stream != 0) {
      vcl::BASS_ChannelStop(stream);
      vcl::BASS_StreamFree(stream);
    }
    stream = vcl::BASS_StreamCreateFile(false, path.c_str(), 0, 0, 0);
    vcl::BASS_ChannelPlay(stream, false);
  }
  vcl::BASS_Free();
}

void StartVideo(benchmark::State& state, const char* file) {
  const std::string path = Media(file);
  vcl::TFilterGraph graph(nullptr);
  for (auto _ : state) {
    graph.ClearGraph();
    graph.SetActive(true);
    graph.RenderFile(path);
    int width = 0, height = 0;
    benchmark::DoNotOptimize(graph.GetVideoSize(width, height));
    graph.Play();
  }
  vcl::Application->ProcessMessages();
}

BENCHMARK_CAPTURE(StartSound, wav, "tone.wav")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartSound, mp3, "tone.mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartVideo, h264_aac_mp4, "clip_h264_aac.mp4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartVideo, mpeg1, "clip_mpeg1.mpg")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  vcl::Application->Initialize(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
