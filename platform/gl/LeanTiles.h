#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define QUILLFEN_GL_LEAN_SSE2 1
#endif

namespace platform::gl {

// The corners the GL renderer's lean batches take from tile records read in place (tx, ty,
// region x, y, width, height, a, b, c, d[, alpha]: no colour of their own, at the frame's own
// level, under no transform): a record whose region starts inside the sheet and whose alpha is
// within 0..1 becomes four corners, (0, 0), (sw, 0), (sw, sh), (0, sh) of the region cut to
// the sheet through the record's matrix, summed as Matrix::transformPoint sums them (a product
// with a zero coordinate left out: it could change a zero's sign at most).
//
// Where SSE2 is the baseline (x86-64) the two halves of each pair (x and y, a and b, c and d,
// u and v) are worked at once: every packed product, sum, quotient and conversion is the one
// the portable way does alone, in the same order, so the corners are the same to the bit.
class LeanTiles {
public:
    // A quad corner as the lean program reads it (20 bytes): position, texture coordinate and
    // the premultiplied colour multiplier as four bytes.
    struct Corner {
        float x, y, u, v;
        uint8_t mul[4];
    };
    static_assert(sizeof(Corner) == 20);

    // What becomes of a record.
    enum class Way : uint8_t {
        None,     // not drawn: a value that is not finite, or nothing of the region in the sheet
        Lean,     // four corners
        General,  // a region starting outside the sheet, or an alpha outside 0..1: drawn the
                  // general way (GlRenderer::record)
    };

    // The sheet's size in texels, as the loop over a run holds it.
    struct Sheet {
        Sheet(int32_t width, int32_t height) : width(double(width)), height(double(height)) {
#if defined(QUILLFEN_GL_LEAN_SSE2)
            size = _mm_set_pd(this->height, this->width);
#endif
        }
        double width, height;
#if defined(QUILLFEN_GL_LEAN_SSE2)
        __m128d size;  // width, height
#endif
    };

    // v within 0..1 times 255, rounded half away from zero (as std::lround, without the call:
    // the whole part is exact and so is the remainder below it).
    static uint8_t unitByte(double v) {
        const double scaled = std::clamp(v, 0.0, 1.0) * 255;
        auto whole = static_cast<uint32_t>(scaled);
        if (scaled - double(whole) >= 0.5) ++whole;
        return uint8_t(whole);
    }

    // The record's way, one test at a time; for a lean record also its multiplier byte.
    static Way judge(const double* record, bool alpha, const Sheet& sheet, uint8_t& mul) {
        const double tx = record[0], ty = record[1], x = record[2], y = record[3], w = record[4], h = record[5];
        const double a = record[6], b = record[7], c = record[8], d = record[9];
        const double opacity = alpha ? record[10] : 1.0;
        // A tile that cannot be placed is not drawn (v - v is 0 for every finite v, NaN otherwise).
        const double finite = (a - a) + (b - b) + (c - c) + (d - d) + (tx - tx) + (ty - ty) + (x - x) + (y - y) +
                              (w - w) + (h - h);
        if (!(finite == 0)) return Way::None;
        // The region within the sheet as Rectangle::intersection gives it: x and y stay (the
        // lean way needs that), the far edges are held at the sheet's.
        const double x1 = std::min(x + w, sheet.width), y1 = std::min(y + h, sheet.height);
        if (x < 0 || y < 0 || !(opacity >= 0 && opacity <= 1)) return Way::General;
        if (!(w > 0) || !(h > 0) || !(x1 > x) || !(y1 > y)) return Way::None;
        mul = opacity == 1 ? 255 : unitByte(opacity);
        return Way::Lean;
    }

    // Writes a lean record's four corners to out (room for four) and returns Lean; returns
    // the way of any other record and writes nothing. plain becomes false for a multiplier
    // that is not one. Alpha: the records end with an alpha.
    template <bool Alpha>
    static Way put(const double* record, const Sheet& sheet, Corner* out, bool& plain);

    // The same one value at a time (the way of targets without SSE2, and what the packed way
    // is held to).
    template <bool Alpha>
    static Way putPortable(const double* record, const Sheet& sheet, Corner* out, bool& plain) {
        uint8_t m = 255;
        const Way way = judge(record, Alpha, sheet, m);
        if (way != Way::Lean) return way;
        const double tx = record[0], ty = record[1], x = record[2], y = record[3];
        const double a = record[6], b = record[7], c = record[8], d = record[9];
        const double sw = std::min(x + record[4], sheet.width) - x;
        const double sh = std::min(y + record[5], sheet.height) - y;
        plain = plain && m == 255;
        // The four equal multiplier bytes of a corner, stored at once.
        const uint32_t mul = uint32_t(m) * 0x01010101u;
        auto corner = [mul](Corner& v, float px, float py, float pu, float pv) {
            v.x = px;
            v.y = py;
            v.u = pu;
            v.v = pv;
            std::memcpy(v.mul, &mul, sizeof mul);
        };
        const float u0 = float(x / sheet.width), u1 = float((x + sw) / sheet.width);
        const float v0 = float(y / sheet.height), v1 = float((y + sh) / sheet.height);
        corner(out[0], float(tx), float(ty), u0, v0);
        corner(out[1], float(a * sw + tx), float(b * sw + ty), u1, v0);
        corner(out[2], float(a * sw + c * sh + tx), float(b * sw + d * sh + ty), u1, v1);
        corner(out[3], float(c * sh + tx), float(d * sh + ty), u0, v1);
        return Way::Lean;
    }
};

template <bool Alpha>
inline LeanTiles::Way LeanTiles::put(const double* record, const Sheet& sheet, Corner* out, bool& plain) {
#if defined(QUILLFEN_GL_LEAN_SSE2)
    const __m128d p = _mm_loadu_pd(record);       // tx, ty
    const __m128d x = _mm_loadu_pd(record + 2);   // x, y
    const __m128d w = _mm_loadu_pd(record + 4);   // width, height
    const __m128d ab = _mm_loadu_pd(record + 6);  // a, b
    const __m128d cd = _mm_loadu_pd(record + 8);  // c, d
    // The region's size within the sheet: sw = min(x + w, sheet width) - x, and sh likewise.
    const __m128d size = _mm_sub_pd(_mm_min_pd(_mm_add_pd(x, w), sheet.size), x);
    // sw and sh each in both halves (one copying shuffle each: pshufd moves the bits as they are).
    const __m128i sizeBits = _mm_castpd_si128(size);
    const __m128d across = _mm_mul_pd(ab, _mm_castsi128_pd(_mm_shuffle_epi32(sizeBits, 0x44)));  // a·sw, b·sw
    const __m128d down = _mm_mul_pd(cd, _mm_castsi128_pd(_mm_shuffle_epi32(sizeBits, 0xEE)));    // c·sh, d·sh
    const __m128d p1 = _mm_add_pd(across, p);
    const __m128d p2 = _mm_add_pd(_mm_add_pd(across, down), p);
    const __m128d p3 = _mm_add_pd(down, p);
    // The quick way takes a record whose values are all finite, whose x and y have a clear
    // sign (+0 or above) and whose region has something within the sheet both ways (sw and
    // sh above zero, which needs the width and height above zero too); every other record is
    // judged one test at a time. For a finite x, sw > 0 and sh > 0 the far corner is finite
    // only if tx, ty and the matrix are (a value that is not leaves an infinity or NaN
    // there), and the width and height added to it only if they are too: a finite sum gives
    // finite - finite = +0, any other NaN, and size + +0 is size. (Finite values whose sums
    // overflow only send the record the careful way.) An x or y that is NaN or infinite
    // leaves its size NaN or -infinity.
    __m128d far = _mm_add_pd(p2, w);
    far = _mm_add_pd(_mm_sub_pd(far, far), size);
    // The sign bit is set where a test fails: !(0 < size) (NaN included) and x's own sign.
    const int failed = _mm_movemask_pd(_mm_or_pd(x, _mm_cmpnlt_pd(_mm_setzero_pd(), far)));
    // u0, v0, u1, v1: x / width, y / height, (x + sw) / width, (y + sh) / height.
    const __m128 uv = _mm_movelh_ps(_mm_cvtpd_ps(_mm_div_pd(x, sheet.size)),
                                    _mm_cvtpd_ps(_mm_div_pd(_mm_add_pd(x, size), sheet.size)));
    const __m128 q0 = _mm_shuffle_ps(_mm_cvtpd_ps(p), uv, _MM_SHUFFLE(1, 0, 1, 0));   // u0 v0
    const __m128 q1 = _mm_shuffle_ps(_mm_cvtpd_ps(p1), uv, _MM_SHUFFLE(1, 2, 1, 0));  // u1 v0
    const __m128 q2 = _mm_shuffle_ps(_mm_cvtpd_ps(p2), uv, _MM_SHUFFLE(3, 2, 1, 0));  // u1 v1
    const __m128 q3 = _mm_shuffle_ps(_mm_cvtpd_ps(p3), uv, _MM_SHUFFLE(3, 0, 1, 0));  // u0 v1
    // Each corner's position and texture coordinate in one 16-byte store, then its multiplier.
    auto write = [&](uint32_t mul) {
        auto corner = [mul](Corner& v, __m128 xyuv) {
            _mm_storeu_ps(&v.x, xyuv);
            std::memcpy(v.mul, &mul, sizeof mul);
        };
        corner(out[0], q0);
        corner(out[1], q1);
        corner(out[2], q2);
        corner(out[3], q3);
    };
    bool opaque = true;
    if constexpr (Alpha) {
        // An alpha of exactly one (its one bit pattern) is a multiplier of 255.
        uint64_t alphaBits;
        std::memcpy(&alphaBits, record + 10, sizeof alphaBits);
        opaque = alphaBits == 0x3FF0000000000000u;
    }
    if (failed == 0 && opaque) [[likely]] {
        write(~0u);
        return Way::Lean;
    }
    const double opacity = Alpha ? record[10] : 1.0;
    // Anything but an alpha below one within 0..1 is judged one test at a time.
    if (failed != 0 || !(opacity >= 0 && opacity <= 1)) return putPortable<Alpha>(record, sheet, out, plain);
    const uint8_t m = unitByte(opacity);
    plain = plain && m == 255;
    write(uint32_t(m) * 0x01010101u);
    return Way::Lean;
#else
    return putPortable<Alpha>(record, sheet, out, plain);
#endif
}

}  // namespace platform::gl
