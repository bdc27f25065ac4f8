// Fuzzes the Paint Shop Pro decoder.
#include "fuzz/fuzz_pictures.h"
#include "tests/support/picture_writers.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::vector<std::pair<std::string, QByteArray>> seeds;
  // Kinds 0, 1 and 2 give the writers a coloured picture, a grey one and one with a transparent
  // last quadrant.
  for (const picturewriters::Sample& s : picturewriters::PspSamples(
           fuzzpictures::Quadrants(0), fuzzpictures::Quadrants(1), fuzzpictures::Quadrants(2)))
    seeds.emplace_back(s.name, s.bytes);
  fuzzpictures::WriteSeedsIfAsked(*argc, *argv, seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Borrows the fuzzer's bytes, with no terminating NUL added; valid only until this function
  // returns.
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  fuzzpictures::CheckPicture(vcl::DecodePaintShopPro(bytes));
  return 0;
}
