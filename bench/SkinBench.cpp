// The skinned look: making the background picture and painting a whole window,
// each against copying the same bytes with memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dialogs/BaseForm.h"
#include "platform/HeadlessBackend.h"

namespace {

void BM_MakeBackground(benchmark::State& state) {
  for (auto _ : state) {
    MakeBackground(640, 439);
    benchmark::DoNotOptimize(BackgroundBitmap());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 640 * 439 * 4);
}
BENCHMARK(BM_MakeBackground)->Unit(benchmark::kMicrosecond);

void CopyFloor(benchmark::State& state, std::size_t bytes) {
  std::vector<char> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
void BM_MakeBackgroundFloor(benchmark::State& state) { CopyFloor(state, 640 * 439 * 4); }
BENCHMARK(BM_MakeBackgroundFloor)->Unit(benchmark::kMicrosecond);

void BM_FormPaint(benchmark::State& state) {
  THeadlessBackend backend;
  TApplication app(backend);
  TfmBaseForm form("fmMain");
  form.SetClientSize(446, 439);
  form.SetCaption("Plumbo");
  form.DoCreate();
  for (auto _ : state) {
    form.FormPaint(form);
    benchmark::DoNotOptimize(form.Buffer().ScanLine(0));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 446 * 439 * 4);
  FreeBackgroundBitmap();
}
BENCHMARK(BM_FormPaint)->Unit(benchmark::kMicrosecond);
void BM_FormPaintFloor(benchmark::State& state) { CopyFloor(state, 446 * 439 * 4); }
BENCHMARK(BM_FormPaintFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
