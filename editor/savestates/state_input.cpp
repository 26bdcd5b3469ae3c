#include "editor/savestates/state_input.h"

#include <algorithm>
#include <cstring>

#include "editor/palettes/palette_kinds.h"

namespace {

constexpr uint8_t GZIP_MAGIC[2] = {0x1F, 0x8B};
// Window bits: the largest window, and only a gzip wrapper accepted.
constexpr int GZIP_WINDOW_BITS = 15 + 16;

}  // namespace

StateInput::StateInput(std::FILE* file) : file_(file)
{
    // The first two bytes tell gzip from plain; plain bytes are the state.
    while (inputEnd_ < sizeof GZIP_MAGIC && Refill()) {
    }
    gzip_ = inputEnd_ >= sizeof GZIP_MAGIC && std::memcmp(input_, GZIP_MAGIC, sizeof GZIP_MAGIC) == 0;
    if (gzip_) {
        inflating_ = inflateInit2(&zlib_, GZIP_WINDOW_BITS) == Z_OK;
        failed_ = !inflating_;
        ready_ = output_;
    } else {
        ready_ = input_;
        readyAt_ = inputAt_;
        readyEnd_ = inputEnd_;
    }
}

StateInput::~StateInput()
{
    if (inflating_)
        inflateEnd(&zlib_);
}

bool StateInput::Read(void* into, size_t count)
{
    return Take(static_cast<uint8_t*>(into), count);
}

bool StateInput::Skip(uint64_t count)
{
    return Take(nullptr, count);
}

bool StateInput::Fail()
{
    failed_ = true;
    return false;
}

// Copies `count` bytes into `into`, or drops them when it is null.
bool StateInput::Take(uint8_t* into, uint64_t count)
{
    if (failed_ || count > STATE_INFLATE_LIMIT - position_)
        return Fail();
    position_ += count;
    while (count > 0) {
        if (readyAt_ == readyEnd_ && !NextBytes())
            return Fail();
        const size_t part = static_cast<size_t>(std::min<uint64_t>(count, readyEnd_ - readyAt_));
        if (into) {
            std::memcpy(into, ready_ + readyAt_, part);
            into += part;
        }
        readyAt_ += part;
        count -= part;
    }
    return true;
}

// More bytes of the state to take from; false at its end or on damage.
bool StateInput::NextBytes()
{
    if (gzip_)
        return Inflate();
    inputAt_ = inputEnd_;  // all taken
    if (!Refill())
        return false;
    readyAt_ = inputAt_;
    readyEnd_ = inputEnd_;
    return true;
}

// Unpacks the next bytes into the output block (at least one, unless false).
bool StateInput::Inflate()
{
    readyAt_ = readyEnd_ = 0;
    while (readyEnd_ == 0) {
        if (memberEnded_) {
            if (!NextGzipMember())
                return false;
            memberEnded_ = false;
        }
        if (inputAt_ == inputEnd_ && !Refill())
            return false;  // the stream stops short: a cut or damaged file
        zlib_.next_in = input_ + inputAt_;
        zlib_.avail_in = static_cast<uInt>(inputEnd_ - inputAt_);
        zlib_.next_out = output_;
        zlib_.avail_out = sizeof output_;
        const int status = inflate(&zlib_, Z_NO_FLUSH);
        const size_t used = inputEnd_ - inputAt_ - zlib_.avail_in;
        inputAt_ += used;
        readyEnd_ = sizeof output_ - zlib_.avail_out;
        if (status == Z_STREAM_END)
            memberEnded_ = true;  // what it made is taken before the next member
        else if (status != Z_OK && status != Z_BUF_ERROR)
            return false;  // damaged data, or no memory for zlib's tables
        else if (used == 0 && readyEnd_ == 0 && inputAt_ < inputEnd_)
            return false;  // zlib can go no further on what it has
    }
    return true;
}

// gzip allows members one after another; anything else after the end of a
// member ends the state.
bool StateInput::NextGzipMember()
{
    while (inputEnd_ - inputAt_ < sizeof GZIP_MAGIC) {
        // Keep the odd byte left over, then top the block up behind it.
        const size_t left = inputEnd_ - inputAt_;
        std::memmove(input_, input_ + inputAt_, left);
        inputAt_ = 0;
        inputEnd_ = left;
        if (!Refill())
            return false;
    }
    if (std::memcmp(input_ + inputAt_, GZIP_MAGIC, sizeof GZIP_MAGIC) != 0)
        return false;
    return inflateReset(&zlib_) == Z_OK;
}

// Takes in more of the file behind what the input block holds; false at its
// end, on a read error, or once the limit of bytes taken in is reached.
bool StateInput::Refill()
{
    if (fileEnded_)
        return false;
    if (inputAt_ == inputEnd_)
        inputAt_ = inputEnd_ = 0;
    const size_t room = static_cast<size_t>(std::min<uint64_t>(BLOCK_SIZE - inputEnd_, STATE_INFLATE_LIMIT - taken_));
    const size_t got = room ? std::fread(input_ + inputEnd_, 1, room, file_) : 0;
    if (got == 0) {
        fileEnded_ = true;
        return false;
    }
    inputEnd_ += got;
    taken_ += got;
    return true;
}
