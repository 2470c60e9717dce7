#!/usr/bin/env bash
# Builds everything without the sanitizers (Release) into build-plain/ and runs every test there.
# The sanitizers change what a test may come to lean on without saying so: AddressSanitizer's
# quarantine keeps a freed address from coming back, its allocator leaves no byte readable past
# an allocation, and its checks keep GCC from vectorising loops. Every test passes here as in
# test.sh's build, which CI keeps. JOBS sets the build's and the run's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-plain -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORAN_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build-plain -j"$jobs"
export QT_QPA_PLATFORM=offscreen
cd build-plain
ctest --output-on-failure -j"$jobs"
