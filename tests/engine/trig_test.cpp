// The trigonometry of the simulation: every variant gives the scalar entry's
// bits, eight at a time, and the values the engine relied on before (exact
// special cases, NaN passed on) stay as they were.

#include "engine/trig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/axis_arc_tangent.h"
#include "engine/geometry.h"
#include "engine/trig_kernels.h"
#include "engine/trig_variant.h"

namespace vendrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

// Headings as the engine meets them and the places where rounding is
// hardest: near every multiple of pi/4, tiny, huge (a dump keeps any
// heading), subnormal, signed zeros.
std::vector<double> angles() {
  std::vector<double> a = {0.0, -0.0, 5e-324, -5e-324, 1e-300, 1e-8, 1e15, -1e15, 1e300, -1e300,
                           std::numeric_limits<double>::max(), kTwoPi, kPi, kHalfPi, kQuarterPi};
  for (int q = -16; q <= 16; ++q) {
    double x = q * kQuarterPi;
    for (int k = 0; k < 40; ++k) {
      a.push_back(x);
      x = std::nextafter(x, kInf);
    }
  }
  std::mt19937_64 random(22);
  std::uniform_real_distribution<double> heading(-7.0, 7.0);
  std::uniform_real_distribution<double> exponent(-30.0, 30.0);
  for (int i = 0; i < 60000; ++i) a.push_back(heading(random));
  for (int i = 0; i < 4000; ++i) a.push_back(std::ldexp(heading(random), static_cast<int>(exponent(random))));
  while (a.size() % kTrigBatch != 0) a.push_back(1.0);
  return a;
}

TEST(Trig, EveryVariantGivesTheScalarBits) {
  const std::vector<double> a = angles();
  std::vector<double> y = a;
  std::shuffle(y.begin(), y.end(), std::mt19937_64(7));
  for (const TrigVariant variant : kTrigVariants) {
    if (!processorRuns(variant)) {
      std::printf("not tried: the %s variant (this processor cannot run it)\n", nameOf(variant));
      continue;
    }
    const TrigKernels& kernels = *trigKernels(variant);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.size(); i += kTrigBatch) {
      double s[kTrigBatch];
      double c[kTrigBatch];
      double t[kTrigBatch];
      kernels.sinCos8(&a[i], s, c);
      kernels.arcTangent8(&y[i], &a[i], t);
      for (std::size_t k = 0; k < kTrigBatch; ++k) {
        const SinCos one = sinCos(a[i + k]);
        const double angle = arcTangent(y[i + k], a[i + k]);
        if (bitsOf(s[k]) != bitsOf(one.sin) || bitsOf(c[k]) != bitsOf(one.cos) || bitsOf(t[k]) != bitsOf(angle)) {
          if (++differ <= 5) ADD_FAILURE() << nameOf(variant) << " differs at " << a[i + k] << ", " << y[i + k];
        }
      }
    }
    EXPECT_EQ(differ, 0u) << nameOf(variant);
  }
}

// The batched entries give the scalar ones' bits for NaN too, and a sine and
// a cosine never leave [-1, 1] (the renderer's and the scanner's bounds rely
// on it).
TEST(Trig, BatchesGiveTheScalarBitsAndStayWithinOne) {
  const double in[kTrigBatch] = {kNaN, -kNaN, kInf, -kInf, 0.0, -0.0, kHalfPi, 1e22};
  const double other[kTrigBatch] = {1.0, kNaN, -kNaN, kInf, -0.0, kNaN, kInf, -kInf};
  double s[kTrigBatch];
  double c[kTrigBatch];
  double t[kTrigBatch];
  sinCos8(in, s, c);
  arcTangent8(other, in, t);
  for (std::size_t k = 0; k < kTrigBatch; ++k) {
    EXPECT_EQ(bitsOf(s[k]), bitsOf(sinCos(in[k]).sin)) << k;
    EXPECT_EQ(bitsOf(c[k]), bitsOf(sinCos(in[k]).cos)) << k;
    EXPECT_EQ(bitsOf(t[k]), bitsOf(arcTangent(other[k], in[k]))) << k;
  }
  for (const double a : angles()) {
    const SinCos r = sinCos(a);
    ASSERT_LE(std::fabs(r.sin), 1.0) << a;
    ASSERT_LE(std::fabs(r.cos), 1.0) << a;
  }
}

// Where the C library's answer is exact (signed zeros, infinities, NaN), the
// same bits as before: a NaN comes back as the C library passes it on.
TEST(Trig, SpecialValuesAsTheCLibraryGivesThem) {
  const double values[] = {0.0, -0.0, kInf, -kInf, kNaN, -kNaN, 1.0, -1.0, 1e308, 5e-324};
  for (const double y : values) {
    for (const double x : values) {
      EXPECT_EQ(bitsOf(arcTangent(y, x)), bitsOf(std::atan2(y, x))) << "atan2(" << y << ", " << x << ")";
    }
  }
  for (const double a : {0.0, -0.0, kNaN, -kNaN}) {
    EXPECT_EQ(bitsOf(sinCos(a).sin), bitsOf(std::sin(a))) << a;
    EXPECT_EQ(bitsOf(sinCos(a).cos), bitsOf(std::cos(a))) << a;
  }
  for (const double a : {kInf, -kInf}) {
    EXPECT_TRUE(std::isnan(sinCos(a).sin));
    EXPECT_TRUE(std::isnan(sinCos(a).cos));
  }
}

// Directions along an axis take a shortcut past SLEEF: it must give SLEEF's
// own bits for every sign and magnitude, alone and eight at a time, and a
// batch with one lane off the axes (or a NaN beside a zero) must still go
// to SLEEF for that lane.
TEST(TrigAxis, TheShortcutGivesSleefsBits) {
  const TrigKernels& sleef = *trigKernels(TrigVariant::scalar);
  const double magnitudes[] = {0.0, 5e-324, 1e-300, 1e-20, 0.5, 1.0, 16.0, 1e10, 1e300,
                               std::numeric_limits<double>::max(), kInf};
  std::vector<double> ys;
  std::vector<double> xs;
  for (const double ym : magnitudes) {
    for (const double xm : magnitudes) {
      if (ym != 0 && xm != 0) continue;
      for (const double y : {ym, -ym}) {
        for (const double x : {xm, -xm}) {
          ys.push_back(y);
          xs.push_back(x);
        }
      }
    }
  }
  while (ys.size() % kTrigBatch != 0) {
    ys.push_back(0.0);
    xs.push_back(1.0);
  }
  for (std::size_t i = 0; i < ys.size(); i += kTrigBatch) {
    ASSERT_TRUE(allOnAxes(&ys[i], &xs[i]));
    double expected[kTrigBatch];
    double batch[kTrigBatch];
    sleef.arcTangent8(&ys[i], &xs[i], expected);
    arcTangent8(&ys[i], &xs[i], batch);
    for (std::size_t k = 0; k < kTrigBatch; ++k) {
      EXPECT_EQ(bitsOf(batch[k]), bitsOf(expected[k])) << "atan2(" << ys[i + k] << ", " << xs[i + k] << ")";
      EXPECT_EQ(bitsOf(arcTangent(ys[i + k], xs[i + k])), bitsOf(expected[k]));
    }
  }
  struct Lane {
    double y;
    double x;
  };
  for (const Lane odd : {Lane{0.25, 0.25}, Lane{0.0, kNaN}, Lane{kNaN, -0.0}}) {
    double y[kTrigBatch] = {0.0, 1.0, -0.0, 0.0, 2.0, 0.0, -3.0, odd.y};
    double x[kTrigBatch] = {1.0, 0.0, -1.0, -0.0, 0.0, 7.0, 0.0, odd.x};
    EXPECT_FALSE(allOnAxes(y, x)) << odd.y << ", " << odd.x;
    double batch[kTrigBatch];
    arcTangent8(y, x, batch);
    for (std::size_t k = 0; k < kTrigBatch; ++k) EXPECT_EQ(bitsOf(batch[k]), bitsOf(arcTangent(y[k], x[k]))) << k;
    EXPECT_EQ(bitsOf(batch[7]), bitsOf(std::atan2(odd.y, odd.x)));
  }
}

TEST(TrigVariantChoice, TheWidestUnlessOneIsAskedFor) {
  const TrigChoice widest = chooseTrigVariant("");
  EXPECT_EQ(widest.problem, "");
  EXPECT_TRUE(processorRuns(widest.variant));
  for (const TrigVariant variant : kTrigVariants) {
    EXPECT_LE(processorRuns(variant) ? variant : widest.variant, widest.variant);
    const TrigChoice asked = chooseTrigVariant(nameOf(variant));
    if (processorRuns(variant)) {
      EXPECT_EQ(asked.variant, variant);
      EXPECT_EQ(asked.problem, "");
    } else {
      EXPECT_EQ(asked.variant, widest.variant);
      EXPECT_NE(asked.problem.find("cannot run the"), std::string::npos) << asked.problem;
    }
  }
  EXPECT_TRUE(processorRuns(TrigVariant::scalar));
  const TrigChoice unknown = chooseTrigVariant("AVX512");
  EXPECT_EQ(unknown.variant, widest.variant);
  EXPECT_EQ(unknown.problem, "'AVX512' is not a variant (scalar, sse2, avx or avx512); " +
                                 std::string(nameOf(widest.variant)) + " runs instead");
}

}  // namespace
}  // namespace vendrel
