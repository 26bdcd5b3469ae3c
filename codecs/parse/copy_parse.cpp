#include "codecs/parse/copy_parse.h"

#include "codecs/codec.h"

int FindCopyParse(const uint8_t* data, size_t size, size_t prefill, const MatchWindow& window,
                  const ParseClass* classes, int classCount, CopyParse* parse)
{
    MatchIndex index;
    if (int error = BuildMatchIndex(data, size, MATCH_PLAIN, prefill, &index); error != CODEC_OK)
        return error;
    WorkArray<int32_t> reach;
    if (!reach.Allocate(size + 1) || !parse->source.Allocate(size + 1))
        return CODEC_NO_MEMORY;
    if (int error = FindLongestMatches(index, window, reach.data(), parse->source.data()); error != CODEC_OK)
        return error;
    ParseKind kinds[2];
    kinds[0].classCount = 1;
    kinds[0].classes[0] = {.shortest = 1, .longest = 1, .cost = 1, .costPerByte = 0};
    kinds[1].reach = reach.data();
    kinds[1].classCount = classCount;
    for (int c = 0; c < classCount; ++c)
        kinds[1].classes[c] = classes[c];
    return FindCheapestParse(size, kinds, 2, 8, &parse->steps);
}
