// The pictures of one screen's build share a budget: together they may take
// so long to decode and so much memory, however many there are. Past it, the
// first picture refused is reported as such and the build's other pictures
// are left out without a word, so that the rest of the screen is still made.
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace vcl {

// The pictures loaded while one lives are one build's (nested, the
// outermost counts). Pictures loaded outside any build have only the limits
// of each picture.
class PictureBuild {
 public:
  PictureBuild();
  ~PictureBuild();
  PictureBuild(const PictureBuild&) = delete;
  PictureBuild& operator=(const PictureBuild&) = delete;
};

// Starts decoding these picture files (paths as TPicture::LoadFromFile takes
// them, in the order the build loads them) on several threads at once, for
// the loads of this build that follow and take them. Only within a build,
// and only for formats decoded in processes of their own or here from a
// header that tells their size; what the build does not take is dropped at
// its end.
void PrefetchPictures(const std::vector<std::string>& paths);

// What all the pictures of one build may take to decode, together.
constexpr std::chrono::milliseconds kBuildPictureTime{10000};
// The memory all the decoded pictures of one build may hold: 1 GiB, or a
// quarter of the machine's memory when that is less.
long long BuildPictureMemory();

}  // namespace vcl
