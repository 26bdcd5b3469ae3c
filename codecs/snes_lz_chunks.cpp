#include "codecs/snes_lz_chunks.h"

#include "codecs/codec.h"

const SnesLzDialect LZ2_DIALECT = {
    .actions = {LZ_LITERAL, LZ_BYTE_FILL, LZ_WORD_FILL, LZ_INCREASING_FILL, LZ_COPY, LZ_UNDEFINED, LZ_UNDEFINED,
                LZ_UNDEFINED},
    .littleEndian = false,
    .wordFillCountsWords = false,
};

const SnesLzDialect LZ1_DIALECT = {
    .actions = {LZ_LITERAL, LZ_BYTE_FILL, LZ_WORD_FILL, LZ_INCREASING_FILL, LZ_COPY, LZ_UNDEFINED, LZ_UNDEFINED,
                LZ_UNDEFINED},
    .littleEndian = true,
    .wordFillCountsWords = false,
};

const SnesLzDialect LZ5_DIALECT = {
    .actions = {LZ_LITERAL, LZ_BYTE_FILL, LZ_WORD_FILL, LZ_INCREASING_FILL, LZ_COPY, LZ_XOR_COPY,
                LZ_RELATIVE_COPY, LZ_XOR_RELATIVE_COPY},
    .littleEndian = true,
    .wordFillCountsWords = false,
};

const SnesLzDialect HAL_DIALECT = {
    .actions = {LZ_LITERAL, LZ_BYTE_FILL, LZ_WORD_FILL, LZ_INCREASING_FILL, LZ_COPY, LZ_BITREV_COPY,
                LZ_BACKWARD_COPY, LZ_COPY},
    .littleEndian = false,
    .wordFillCountsWords = true,
};

size_t SnesLzOperandBytes(SnesLzAction action)
{
    switch (action) {
    case LZ_BYTE_FILL:
    case LZ_INCREASING_FILL:
    case LZ_RELATIVE_COPY:
    case LZ_XOR_RELATIVE_COPY:
        return 1;
    case LZ_WORD_FILL:
    case LZ_COPY:
    case LZ_XOR_COPY:
    case LZ_BITREV_COPY:
    case LZ_BACKWARD_COPY:
        return 2;
    default:
        return 0;
    }
}

int ReadSnesLzChunk(const uint8_t* in, size_t size, size_t at, const SnesLzDialect& dialect, bool lenient,
                    SnesLzChunk* chunk)
{
    *chunk = SnesLzChunk{};
    if (at >= size)
        return CODEC_NO_END;
    const uint8_t first = in[at];
    if (first == SNES_LZ_END) {
        chunk->end = true;
        chunk->next = at + 1;
        return CODEC_OK;
    }
    size_t header = 1;
    if ((first & 0xE0) == 0xE0) {
        if (size - at < 2)
            return CODEC_TRUNCATED;
        header = 2;
        chunk->command = (first >> 2) & 7;
        chunk->length = ((size_t{first} & 3) << 8 | in[at + 1]) + 1;
    } else {
        chunk->command = first >> 5;
        chunk->length = (size_t{first} & 0x1F) + 1;
    }
    chunk->action = dialect.actions[chunk->command];
    if (chunk->action == LZ_UNDEFINED) {
        if (!lenient)
            return CODEC_UNDEFINED_COMMAND;
        chunk->action = LZ_COPY;
        chunk->undefinedAsCopy = true;
    }
    chunk->operand = at + header;
    const size_t operand = chunk->action == LZ_LITERAL ? chunk->length : SnesLzOperandBytes(chunk->action);
    if (size - chunk->operand < operand)
        return CODEC_TRUNCATED;
    chunk->next = chunk->operand + operand;
    chunk->output = chunk->length;
    if (chunk->action == LZ_WORD_FILL && dialect.wordFillCountsWords)
        chunk->output = 2 * chunk->length;
    const uint8_t* bytes = in + chunk->operand;
    if (operand == 1)
        chunk->value = bytes[0];
    else if (chunk->action == LZ_WORD_FILL)
        chunk->value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8;
    else if (operand == 2)
        chunk->value = dialect.littleEndian ? (uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8)
                                            : (uint32_t{bytes[0]} << 8 | uint32_t{bytes[1]});
    return CODEC_OK;
}

int SnesLzChunkNeeds(const SnesLzChunk& chunk, size_t* needs, int* fault)
{
    *needs = 0;
    *fault = CODEC_OK;
    switch (chunk.action) {
    case LZ_COPY:
    case LZ_XOR_COPY:
    case LZ_BITREV_COPY:
        // The source's first byte must be written already; the rest may be
        // what the copy itself writes.
        *needs = size_t{chunk.value} + 1;
        *fault = CODEC_COPY_AHEAD;
        return CODEC_OK;
    case LZ_RELATIVE_COPY:
    case LZ_XOR_RELATIVE_COPY:
        // Distance 0 would read the byte about to be written.
        if (chunk.value == 0)
            return CODEC_DISTANCE_ZERO;
        *needs = chunk.value;
        *fault = CODEC_COPY_BEFORE_START;
        return CODEC_OK;
    case LZ_BACKWARD_COPY:
        // Backwards from the offset, which must be written, down to the
        // output's first byte at the lowest.
        if (chunk.value + 1 < chunk.length)
            return CODEC_COPY_BEFORE_START;
        *needs = size_t{chunk.value} + 1;
        *fault = CODEC_COPY_AHEAD;
        return CODEC_OK;
    default:
        return CODEC_OK;
    }
}
