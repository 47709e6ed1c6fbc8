// Throughput of the hot paths, on data of the game's sizes: a full script
// buffer, 640 x 480 pictures, and the compression of one picture entry.

#include <benchmark/benchmark.h>

#include <random>

#include "archive/lzo_codec.h"
#include "image/moe_decoder.h"
#include "platform/console.h"
#include "scenario/scenario_translator.h"
#include "stages/cg_conversion.h"
#include "stages/character_conversion.h"
#include "stages/script_problem_report.h"
#include "support/picture_files.h"

namespace trh2avd {
namespace {

// Every picture benchmark uses this size, so each iteration counts 640 x 480 = 307200 items.
constexpr uint16_t kWidth = 640, kHeight = 480;

// A picture of soft bands with noise, coded with copies from the row above
// where a group repeats, like the game's backgrounds.
const std::vector<uint8_t>& CodedPictureFile() {
  // The function-local static builds the file once, on first use, and every picture benchmark
  // shares it. The fixed seed 7 makes each run code the same picture.
  static const std::vector<uint8_t> file = [] {
    std::mt19937 rng(7);
    std::vector<uint8_t> codes, indices;
    std::vector<test::Colour> palette;
    // Palette index i gives the colour (i, 255 - i, 128), a smooth ramp, so neighbouring indices
    // look alike.
    for (int i = 0; i < 256; ++i) palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 128});
    for (int y = 0; y < kHeight; ++y) {
      // Each group covers four pixels, so a row has 640 / 4 = 160 groups.
      for (int g = 0; g < kWidth / 4; ++g) {
        // Row 0 has no row above it, so it never copies. Later rows copy when rng() % 3 is
        // nonzero, roughly two groups in three. A copy group gets code 0x44 and no indices.
        const bool copy = y > 0 && rng() % 3 != 0;
        codes.push_back(copy ? 0x44 : 0x00);
        if (!copy) {
          // A literal group's indices drift by one per group and per eight rows, plus noise of 0
          // to 3. For example, g = 10 and y = 16 give 12 to 15. The & 0xFF wraps larger sums into
          // the palette.
          for (int i = 0; i < 4; ++i) indices.push_back(static_cast<uint8_t>((g + y / 8 + rng() % 4) & 0xFF));
        }
      }
    }
    return test::CodedMoe(kWidth, kHeight, codes, indices, palette);
  }();
  return file;
}

void BM_TranslateScenario(benchmark::State& state) {
  CapturingConsole console;
  ProblemLog problems(console);
  ScriptProblemReport report(problems);
  report.SetScript("MES/BENCH.SIO");
  ScenarioTranslator translator(report);
  std::vector<uint8_t> script;
  // Each record adds 1 + 11 + 7 + 3 = 22 bytes. The loop stops after 1137 records, which is 25014
  // bytes.
  while (script.size() < 25000) {  // output stays within the player's 64 KiB
    script.push_back(0xF0);  // a text with a speaker's name
    for (const uint8_t b : {0x82, 0xA0, 0x81, 0x46, 0x82, 0xA2, 0x81, 0xA1, 0x82, 0xA4, 0x00}) script.push_back(b);
    for (const uint8_t b : {0x14, 0x00, 0x00, 0x05, 0x00, 0x00, 0x01}) script.push_back(b);  // add
    for (const uint8_t b : {0x01, 0x00, 0x00}) script.push_back(b);                         // jump
  }
  // One translator serves every iteration, so the timing includes the reuse of its buffers from
  // run to run.
  for (auto _ : state) {
    translator.TranslateScenario(script);
    benchmark::DoNotOptimize(translator.Output().data());
  }
  // Throughput is counted in input script bytes, not in the bytes the translator writes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * script.size()));
}
BENCHMARK(BM_TranslateScenario);

// The benchmark picture, decoded once for the steps after decoding.
Picture DecodedPicture() {
  Picture picture;
  DecodeMoeData(CodedPictureFile(), picture);
  return picture;
}

// The picture lives outside the loop, so after the first decode each iteration refills the same
// buffers.
void BM_DecodeCodedPicture(benchmark::State& state) {
  Picture picture;
  for (auto _ : state) {
    DecodeMoeData(CodedPictureFile(), picture);
    benchmark::DoNotOptimize(picture.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DecodeCodedPicture);

void BM_ReduceCgPicture(benchmark::State& state) {
  const Picture picture = DecodedPicture();
  const Pdt10Layout layout(picture.Width, picture.Height);
  std::vector<uint8_t> entry;
  for (auto _ : state) {
    // The entry is prepared inside the loop, so this preparation is timed together with each
    // reduction.
    PrepareEntryBuffer(layout, entry);
    benchmark::DoNotOptimize(ReduceCgPicture(picture, layout, entry));
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ReduceCgPicture);

void BM_ReduceCharacterPicture(benchmark::State& state) {
  const Picture picture = DecodedPicture();
  // The mask has one value per pixel, cycling 0 to 15, so each weighting case occurs throughout
  // the picture.
  std::vector<uint8_t> mask(size_t{kWidth} * kHeight);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i % 16);
  const Pdt10Layout layout(picture.Width, picture.Height);
  std::vector<uint8_t> entry;
  for (auto _ : state) {
    PrepareEntryBuffer(layout, entry);
    ReduceCharacterPicture(picture, mask, layout, entry);
    benchmark::DoNotOptimize(entry.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ReduceCharacterPicture);

void BM_CompressPictureEntry(benchmark::State& state) {
  const Picture picture = DecodedPicture();
  const Pdt10Layout layout(picture.Width, picture.Height);
  std::vector<uint8_t> entry, packed;
  // The entry is built once, before the loop, so only the compression is timed.
  PrepareEntryBuffer(layout, entry);
  ReduceCgPicture(picture, layout, entry);
  Lzo1x999Compressor compressor;
  size_t packed_size = 0;
  for (auto _ : state) {
    compressor.Compress(entry, packed, packed_size);
    benchmark::DoNotOptimize(packed.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * entry.size()));
  // The ratio uses packed_size from the last iteration. For example, an entry that packs to a
  // quarter of its size gives 0.25.
  state.counters["packed_ratio"] = static_cast<double>(packed_size) / static_cast<double>(entry.size());
}
// One compression of a full entry takes long enough that milliseconds read more easily.
BENCHMARK(BM_CompressPictureEntry)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trh2avd
