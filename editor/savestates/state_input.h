// An emulator's save state as a stream of bytes, front to back: gzip'd (the
// file starts 1F 8B) through zlib, or plain. A reader takes what it needs and
// skips the rest, which is unpacked a block at a time and dropped, so memory
// stays a few tens of KiB whatever the state holds.
//
// Bounded: no request may reach past STATE_INFLATE_LIMIT bytes of the state,
// nor may more than that many bytes of the file be taken in to produce them
// (a stream of empty blocks produces nothing). A request that would is
// refused at once, before anything is unpacked for it.
//
// Implemented in editor/savestates/state_input.cpp.
#pragma once
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

class StateInput {
public:
    // Reads `file` (open for binary reading) from where it stands; it stays
    // open and belongs to the caller.
    explicit StateInput(std::FILE* file);
    ~StateInput();
    StateInput(const StateInput&) = delete;
    StateInput& operator=(const StateInput&) = delete;

    // Exactly `count` bytes into `into`; false when the state ends first, is
    // damaged, or would pass the limit. After a false every call is false.
    bool Read(void* into, size_t count);
    // Passes over `count` bytes; false as for Read.
    bool Skip(uint64_t count);
    // Bytes of the state read or skipped so far.
    uint64_t Position() const { return position_; }

private:
    static constexpr size_t BLOCK_SIZE = 16 << 10;

    bool Fail();
    bool Take(uint8_t* into, uint64_t count);
    bool NextBytes();
    bool Inflate();
    bool Refill();
    bool NextGzipMember();

    std::FILE* file_;
    bool gzip_ = false;
    bool inflating_ = false;  // zlib's state is set up and must be ended
    bool failed_ = false;
    bool fileEnded_ = false;
    bool memberEnded_ = false;  // the next bytes begin another gzip member, if any
    uint64_t position_ = 0;
    uint64_t taken_ = 0;  // bytes of the file taken in
    z_stream zlib_{};
    uint8_t input_[BLOCK_SIZE];  // the file's bytes, not yet taken in by zlib
    size_t inputAt_ = 0, inputEnd_ = 0;
    uint8_t output_[BLOCK_SIZE];  // unpacked bytes, not yet read or skipped
    // What Read and Skip take from: output_, or input_ itself when plain.
    const uint8_t* ready_ = nullptr;
    size_t readyAt_ = 0, readyEnd_ = 0;
};
