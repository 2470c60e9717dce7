#pragma once
// Large drawings (a stretch, a transformed bitmap) run in bands of destination rows on several
// threads. Every band writes rows of its own and reads nothing another band writes, so the
// bytes are those of one pass whatever the number of threads.

#include <cstdint>
#include <functional>

/** How many threads a large drawing may use: 0, the default, for as many as the processor
 *  runs at once; 1 for the calling thread only. */
void SetDrawThreads(int threads);
int DrawThreads();
/** The least destination pixels a drawing needs to run on several threads (256 x 1024 by
 *  default: below that, starting the threads costs about what they save). Tests lower it. */
void SetDrawThreadsFrom(int64_t pixels);
int64_t DrawThreadsFrom();

/** How many bands a drawing of this many destination pixels in this many rows runs in: 1 when
 *  it is small, when it must stay on the calling thread (anyThread false: a pixel-combine
 *  callback), or when one thread is set; never bands of fewer than 32 rows. */
int DrawBandCount(int64_t pixels, int rows, bool anyThread);

/** Runs band(index, first, end) for `bands` bands of the rows [first, end) (end exclusive), band
 *  0 on the calling thread and each other one on a thread of its own; returns when all are done
 *  and then rethrows the first band's error, if one failed. */
void ForEachDrawBand(int first, int end, int bands, const std::function<void(int index, int first, int end)>& band);
