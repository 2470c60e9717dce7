#pragma once
// The processor time of every thread of the program so far, in seconds: what a benchmark costs
// the machine, whatever else keeps its processors busy.

#include <ctime>

inline double ProcessorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
