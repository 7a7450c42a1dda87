// The skinned look: making the background picture and painting a whole window,
// each against copying the same bytes with memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dialogs/BaseForm.h"
#include "platform/backend/Backends.h"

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

// The main window's face, with the colour waves or (Plain) the plain background.
void FormPaint(benchmark::State& state, bool waves) {
  const auto backend = CreateBackend<TBackendKind::Headless>();
  TApplication app(*backend);
  TfmBaseForm form("fmMain");
  form.SetClientSize(446, 439);
  form.SetCaption("Plumbo");
  form.DoCreate();
  SetBackgroundWaves(waves);
  for (auto _ : state) {
    form.FormPaint(form);
    benchmark::DoNotOptimize(form.Buffer().ScanLine(0));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 446 * 439 * 4);
  FreeBackgroundBitmap();
}
void BM_FormPaint(benchmark::State& state) { FormPaint(state, true); }
BENCHMARK(BM_FormPaint)->Unit(benchmark::kMicrosecond);
void BM_FormPaintPlain(benchmark::State& state) { FormPaint(state, false); }
BENCHMARK(BM_FormPaintPlain)->Unit(benchmark::kMicrosecond);
void BM_FormPaintFloor(benchmark::State& state) { CopyFloor(state, 446 * 439 * 4); }
BENCHMARK(BM_FormPaintFloor)->Unit(benchmark::kMicrosecond);

// Text in the window font: one row of the score list drawn, and the longest
// message of the game laid out with word breaks, as the message dialog sizes it.
void BM_ScoreRowText(benchmark::State& state) {
  TBitmap b(260, 22);
  TCanvas c(b);
  c.Brush.Style = TBrushStyle::bsClear;
  for (auto _ : state) {
    c.TextOut(2, 0, " 1. Maximilian");
    c.TextOut(190, 0, "010000");
    benchmark::DoNotOptimize(b.ScanLine(0));
  }
}
BENCHMARK(BM_ScoreRowText)->Unit(benchmark::kMicrosecond);

void BM_MessageLayout(benchmark::State& state) {
  TBitmap b(1, 1);
  TCanvas c(b);
  for (auto _ : state) {
    TRect r{0, 0, 446, 0};
    c.DrawText("You can't assign two or more actions to the same key! Please reconfigure.", r,
               DT_CALCRECT | DT_WORDBREAK);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_MessageLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
