#pragma once
// Large drawings (a stretch, a transformed bitmap, an effect) run in bands of destination rows
// on the drawing threads: one pool of threads for the whole program, started at the first large
// drawing and kept to the end, so that no drawing starts a thread of its own. Every band writes
// rows of its own and reads nothing another band writes, so the bytes are those of one pass
// whatever the number of threads or bands.

#include <cstdint>
#include <functional>
#include <memory>

/** How many threads a large drawing may use: 0, the default, for as many as the program may
 *  keep busy (UsableProcessors: its affinity, cut to a control group's CPU quota); 1 for the
 *  calling thread only. */
void SetDrawThreads(int threads);
int DrawThreads();
/** The threads a large drawing uses now: the setting, or for 0 the usable processors. */
int DrawThreadCount();
/** The least destination pixels a drawing needs to run on several threads (256 x 1024 by
 *  default: below that, the threads' share costs about what it saves, and a small picture
 *  stays at hand anyway). Tests lower it. */
void SetDrawThreadsFrom(int64_t pixels);
int64_t DrawThreadsFrom();

/** How many bands a drawing of this many destination pixels in this many rows runs in: 1 when
 *  it is small, when it must stay on the calling thread (anyThread false: a pixel-combine
 *  callback), or when one thread is set; otherwise a few bands for each thread, so that a
 *  thread that starts late or is held up by other work leaves no long band for the end, but
 *  never bands of fewer than 32 rows. */
int DrawBandCount(int64_t pixels, int rows, bool anyThread);

/** Runs band(index, first, end) for `bands` bands of the rows [first, end) (end exclusive),
 *  band b being [first + (end - first) b / bands, first + (end - first) (b + 1) / bands): band 0
 *  on the calling thread, the others on whichever of the calling thread and the program's
 *  drawing threads (at most DrawThreads() in all) comes for them first. Returns when all are
 *  done and then rethrows the error of the lowest band that failed, if one did. Several
 *  threads may run bands at once; a band that runs bands itself runs them on its own thread
 *  (the drawing it is part of keeps the others busy). */
void ForEachDrawBand(int first, int end, int bands, const std::function<void(int index, int first, int end)>& band);

/** A pool of threads that run the bands of drawings. The program has one (DrawPool); tests make
 *  their own. */
class TDrawPool {
public:
    /** Starts `workers` threads (as many as can be had). */
    explicit TDrawPool(int workers);
    /** Stop; no Run may be under way on it. */
    ~TDrawPool();
    TDrawPool(const TDrawPool&) = delete;
    TDrawPool& operator=(const TDrawPool&) = delete;

    /** How many threads it started. */
    int Workers() const;

    /** Runs band(b) for every b in [0, bands): band 0 on the calling thread, the others on the
     *  calling thread and on at most `helpers` of the pool's threads, each taking the next band
     *  still to run. Returns when every band is done, then rethrows the lowest failed band's
     *  error. Any thread may call it, also from within a band; once stopping, the calling thread
     *  runs every band still to run itself. */
    void Run(int bands, int helpers, const std::function<void(int band)>& band);

    /** Asks the threads to end: each finishes the band in hand and takes no other. Does not
     *  wait. */
    void RequestStop();
    /** RequestStop, then waits until every thread has ended. Not from one of its bands. */
    void Stop();

    struct TState;

private:
    std::unique_ptr<TState> FState;
};

/** The program's pool of DrawPoolThreads() threads: started at its first use, stopped at exit
 *  (a drawing under way then finishes on its own thread) and never freed, so that a drawing
 *  after that still finds it. */
TDrawPool& DrawPool();
/** How many threads the program's pool has: one fewer than the processors the program may use
 *  (the calling thread is the other), at least one. Its threads sleep while no drawing wants
 *  them. */
int DrawPoolThreads();
