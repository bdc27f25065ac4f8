// Fuzzes the Animator cel decoder.
#include "fuzz/fuzz_pictures.h"
#include "tests/support/picture_writers.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  QImage screen = fuzzpictures::Quadrants(0).scaled(320, 200);
  // With --write-seeds= given this call ends the process, so fuzzing begins only without that
  // argument.
  fuzzpictures::WriteSeedsIfAsked(*argc, *argv,
                                  {{"cel", picturewriters::Cel(fuzzpictures::Quadrants(0))},
                                   {"screen", picturewriters::OldCel(screen)}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Wraps the fuzzer's buffer without copying it, so the array must not be kept after this call
  // returns.
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  fuzzpictures::CheckPicture(vcl::DecodeAnimatorCel(bytes));
  return 0;
}
