/*
 * Hashes data block by block, feeding each result into the next block as its seed. Within a block,
 * twelve bytes at a time are added to a state of three words and mixed; the last piece goes
 * through Finish instead.
 */
#include "util/procs/stream_hash.h"

#include <QtEndian>

#include <array>
#include <bit>
#include <cstring>

namespace quenley {

namespace {

constexpr qsizetype kBlockSize = 16384;

using State = std::array<quint32, 3>;
constexpr qsizetype kStateSize = sizeof(State);

/// Adds the first twelve bytes, with zeros for those that are missing.
void Absorb(State& state, QByteArrayView bytes)
{
    // Words are read as little-endian, so the hash is the same on every machine.
    State words{};
    std::memcpy(words.data(), bytes.data(), std::min(bytes.size(), kStateSize));
    for (std::size_t index = 0; index < state.size(); ++index)
        state[index] += qFromLittleEndian(words[index]);
}

void Mix(State& state)
{
    auto& [a, b, c] = state;
    for (const int rotation : {4, 6, 8, 16, 19, 4}) {
        a = (a - c) ^ std::rotl(c, rotation);
        // The words change roles after each round instead of being written out; six rounds bring
        // them back to their places.
        c += b;
        state = {b, c, a};
    }
}

quint32 Finish(State state)
{
    auto& [a, b, c] = state;
    for (const int rotation : {14, 11, 25, 16, 4, 14, 24}) {
        c = (c ^ b) - std::rotl(b, rotation);
        state = {b, c, a};
    }
    // The word computed last has just moved from c to b.
    return b;
}

quint32 HashBlock(QByteArrayView block, quint32 seed)
{
    State state;
    state.fill(0xDEADBEEF + quint32(block.size()) + seed);
    // Strictly greater, so that the last piece is never empty: 24 bytes are mixed once and leave
    // twelve for Finish.
    for (; block.size() > kStateSize; block = block.sliced(kStateSize)) {
        Absorb(state, block);
        Mix(state);
    }
    Absorb(state, block);
    return Finish(state);
}

} // namespace

qint32 StreamHashJenkins(QByteArrayView data)
{
    quint32 hash = 0;
    for (qsizetype start = 0; start < data.size(); start += kBlockSize)
        hash = HashBlock(data.sliced(start, std::min(kBlockSize, data.size() - start)), hash);
    return qint32(hash);
}

} // namespace quenley
