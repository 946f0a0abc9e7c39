#pragma once
// PBKDF2-HMAC-SHA1's rounds on the processor's SHA instructions. A file key
// is two output blocks, whose chains of rounds are independent: run side by
// side they keep the instructions busy while each waits for its own last
// result, and the 64,000 rounds take under half the time of the library's
// one-at-a-time hashing.

#include <cstdint>

// SHA-1's five chaining words after one block (the HMAC key's inner or outer
// pad).
struct Sha1Midstate {
    std::uint32_t Words[5];
};

// For two output blocks at once: `t` starts as each block's first round U1
// and ends as PBKDF2's T after `rounds` rounds, each further round being
// U = HMAC(U) XOR-ed into T. False, with `t` untouched, when the processor
// has no SHA instructions (they exist on x86-64 only).
bool IterateHmacSha1Pair(const Sha1Midstate& inner, const Sha1Midstate& outer,
                         unsigned char (&t)[2][20], int rounds);
