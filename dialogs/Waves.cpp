/*
 * Computes the wave picture from one sine per column and one cosine per row, so no pixels are
 * stored. The constructor prepares the columns, MakeRow adds one row's cosine per call, and Row
 * combines both into pixels on request.
 */
#include "dialogs/Waves.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

namespace {
const double Radian = 0.017453292519943295769;
}

TWavePicture::TWavePicture(int width, int height)
    : FWidth(std::max(width, 0)), FHeight(std::max(height, 0)), FPlus(std::size_t(FWidth) + 1),
      FMinus(std::size_t(FWidth) + 1) {
  for (int x = 0; x < FWidth; ++x) {
    const double s = 63.5 * std::sin(double(x) * Radian * 1.3);
    FPlus[std::size_t(x)] = 127 + s;
    FMinus[std::size_t(x)] = 127 - s;
  }
  FRows.reserve(std::size_t(FHeight));
}

bool TWavePicture::MakeRow() {
  if (RowsMade() >= FHeight) return false;
  FRows.push_back(63.5 * std::cos(RowsMade() * Radian * 1.5));
  return true;
}

// Does not check x, a negative y or the width; Pixel does so before calling.
void TWavePicture::Row(int x, int y, int count, std::uint32_t* out) const {
  if (y >= RowsMade()) {
    std::fill(out, out + count, 0u);
    return;
  }
  const double c = FRows[std::size_t(y)];
  const __m128d cc = _mm_set1_pd(c);
  const double* plus = FPlus.data() + x;
  const double* minus = FMinus.data() + x;
  int i = 0;
  // Two pixels at a time. The conversion rounds as the processor is set to,
  // which is to the nearest integer with halves to the even one.
  for (; i + 2 <= count; i += 2) {
    const __m128d p = _mm_loadu_pd(plus + i), m = _mm_loadu_pd(minus + i);
    // Each sum lies between 127 - 127 = 0 and 127 + 127 = 254, so it fits its byte without
    // clamping. At (0, 0) the sine is 0 and c is 63.5: blue and green round to 64, and red, 190.5,
    // to 190.
    const __m128i blue = _mm_cvtpd_epi32(_mm_sub_pd(p, cc));
    const __m128i green = _mm_cvtpd_epi32(_mm_sub_pd(m, cc));
    const __m128i red = _mm_cvtpd_epi32(_mm_add_pd(m, cc));
    const __m128i pixels = _mm_or_si128(blue, _mm_or_si128(_mm_slli_epi32(green, 8), _mm_slli_epi32(red, 16)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), pixels);
  }
  for (; i < count; ++i) {
    const auto blue = std::uint32_t(std::lrint(plus[i] - c));
    const auto green = std::uint32_t(std::lrint(minus[i] - c));
    const auto red = std::uint32_t(std::lrint(minus[i] + c));
    out[i] = blue + green * 256 + red * 65536;
  }
}

std::uint32_t TWavePicture::Pixel(int x, int y) const {
  std::uint32_t p = 0;
  if (x >= 0 && y >= 0 && x < FWidth && y < FHeight) Row(x, y, 1, &p);
  return p;
}
