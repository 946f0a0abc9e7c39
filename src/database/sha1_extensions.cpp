#include "sha1_extensions.h"

#if defined(__x86_64__)

#include <cpuid.h>
#include <cstring>
#include <immintrin.h>
#include <utility>

namespace {

constexpr int kLanes = 2;

// A SHA-1 state as the instructions hold it: A B C D in one register, A in
// the highest word; E in the highest word of another, the rest zero.
struct Lane {
    __m128i Abcd;
    __m128i E;
};

// Big-endian words into the register order above, and back.
__attribute__((target("ssse3"))) __m128i SwapWords(__m128i bytes) {
    const __m128i reverse = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    return _mm_shuffle_epi8(bytes, reverse);
}

Lane FromMidstate(const Sha1Midstate& state) {
    const std::uint32_t* w = state.Words;
    return {_mm_set_epi32(static_cast<int>(w[0]), static_cast<int>(w[1]), static_cast<int>(w[2]),
                          static_cast<int>(w[3])),
            _mm_set_epi32(static_cast<int>(w[4]), 0, 0, 0)};
}

__attribute__((target("ssse3"))) Lane FromDigest(const unsigned char* digest) {
    std::uint32_t e;
    std::memcpy(&e, digest + 16, sizeof e);
    return {SwapWords(_mm_loadu_si128(reinterpret_cast<const __m128i*>(digest))),
            _mm_set_epi32(static_cast<int>(__builtin_bswap32(e)), 0, 0, 0)};
}

__attribute__((target("sse4.1"))) void ToDigest(const Lane& lane, unsigned char* digest) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(digest), SwapWords(lane.Abcd));
    const std::uint32_t e =
        __builtin_bswap32(static_cast<std::uint32_t>(_mm_extract_epi32(lane.E, 3)));
    std::memcpy(digest + 16, &e, sizeof e);
}

// Four of SHA-1's eighty rounds, in every lane. `schedule` holds the last
// sixteen message words, four to a register, and becomes this group's;
// `previous` is A B C D before the last group, whose A gives this group's E.
template <int Group>
__attribute__((target("sha,sse4.1"), always_inline)) inline void
Rounds(__m128i (&abcd)[kLanes], __m128i (&previous)[kLanes], __m128i (&schedule)[kLanes][4],
       const __m128i (&e)[kLanes]) {
    for (int lane = 0; lane < kLanes; ++lane) {
        __m128i* w = schedule[lane];
        if constexpr (Group >= 4)
            w[Group & 3] = _mm_sha1msg2_epu32(
                _mm_xor_si128(_mm_sha1msg1_epu32(w[Group & 3], w[(Group + 1) & 3]),
                              w[(Group + 2) & 3]),
                w[(Group + 3) & 3]);
        __m128i roundE;
        if constexpr (Group == 0)
            roundE = _mm_add_epi32(e[lane], w[0]);
        else
            roundE = _mm_sha1nexte_epu32(previous[lane], w[Group & 3]);
        previous[lane] = abcd[lane];
        abcd[lane] = _mm_sha1rnds4_epu32(abcd[lane], roundE, Group / 5);
    }
}

template <int... Group>
__attribute__((target("sha,sse4.1"), always_inline)) inline void
AllRounds(__m128i (&abcd)[kLanes], __m128i (&previous)[kLanes], __m128i (&schedule)[kLanes][4],
          const __m128i (&e)[kLanes], std::integer_sequence<int, Group...>) {
    (Rounds<Group>(abcd, previous, schedule, e), ...);
}

// In every lane, SHA-1 from `start` over one block holding a 20-byte digest
// after a block already hashed: the digest, its padding and the length of
// 84 bytes.
__attribute__((target("sha,sse4.1"))) void
HashDigests(const Lane (&start)[kLanes], const Lane (&digest)[kLanes], Lane (&out)[kLanes]) {
    const __m128i padding = _mm_set_epi32(0, static_cast<int>(0x80000000u), 0, 0);
    const __m128i length = _mm_set_epi32(0, 0, 0, (64 + 20) * 8);
    __m128i abcd[kLanes], previous[kLanes], schedule[kLanes][4], e[kLanes];
    for (int lane = 0; lane < kLanes; ++lane) {
        abcd[lane] = start[lane].Abcd;
        e[lane] = start[lane].E;
        schedule[lane][0] = digest[lane].Abcd;
        schedule[lane][1] = _mm_or_si128(digest[lane].E, padding);
        schedule[lane][2] = _mm_setzero_si128();
        schedule[lane][3] = length;
    }
    AllRounds(abcd, previous, schedule, e, std::make_integer_sequence<int, 20>{});
    for (int lane = 0; lane < kLanes; ++lane) {
        out[lane].Abcd = _mm_add_epi32(abcd[lane], start[lane].Abcd);
        out[lane].E = _mm_sha1nexte_epu32(previous[lane], start[lane].E);
    }
}

// SHA in CPUID leaf 7, SSSE3 and SSE 4.1 in leaf 1.
bool HasShaInstructions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d) || !(b & bit_SHA))
        return false;
    return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_SSSE3) && (c & bit_SSE4_1);
}

} // namespace

bool IterateHmacSha1Pair(const Sha1Midstate& inner, const Sha1Midstate& outer,
                         unsigned char (&t)[2][20], int rounds) {
    static const bool supported = HasShaInstructions();
    if (!supported)
        return false;
    Lane innerPad[kLanes] = {FromMidstate(inner), FromMidstate(inner)};
    Lane outerPad[kLanes] = {FromMidstate(outer), FromMidstate(outer)};
    Lane u[kLanes], sum[kLanes], hashed[kLanes];
    for (int lane = 0; lane < kLanes; ++lane)
        u[lane] = sum[lane] = FromDigest(t[lane]);
    for (int round = 1; round < rounds; ++round) {
        HashDigests(innerPad, u, hashed);
        HashDigests(outerPad, hashed, u);
        for (int lane = 0; lane < kLanes; ++lane) {
            sum[lane].Abcd = _mm_xor_si128(sum[lane].Abcd, u[lane].Abcd);
            sum[lane].E = _mm_xor_si128(sum[lane].E, u[lane].E);
        }
    }
    for (int lane = 0; lane < kLanes; ++lane)
        ToDigest(sum[lane], t[lane]);
    explicit_bzero(innerPad, sizeof innerPad);
    explicit_bzero(outerPad, sizeof outerPad);
    explicit_bzero(u, sizeof u);
    explicit_bzero(sum, sizeof sum);
    explicit_bzero(hashed, sizeof hashed);
    return true;
}

#else

bool IterateHmacSha1Pair(const Sha1Midstate&, const Sha1Midstate&, unsigned char (&)[2][20], int) {
    return false;
}

#endif
