#!/usr/bin/env bash
# Re-measures opening and saving large skin projects against their aims, each beside its
# yardstick in interleaved rounds (medians), with the machine's load before and after, the
# processor's model and the instruction sets the paths can use. No tunable is set: the program
# is measured as it ships (an inherited GLIBC_TUNABLES is dropped).
#
#     bench/run_open_and_save_aims.sh [build folder] [rounds]
#
# The build folder (default build-release) is configured as a Release build when it has none;
# rounds defaults to 5. The results go to <build folder>/open-save-<date>/, the medians and the
# ratios to the aims to the terminal.
#
# Aims: the open at most 1.2 x libdeflate inflating the same bytes into one buffer, adding at
# most 0.6 x the stream's size above what the opened skin keeps; the open in the program at
# most 1.3 x the library's open of the same file; the save at most 1.5 x libdeflate at level 9
# on one thread, adding at most 0.3 x the stream, its file within 1 % of libdeflate's.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
rounds=${2:-5}
out="$build/open-save-$(date +%Y%m%d-%H%M%S)"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j3 --target designer_bench
mkdir -p "$out"

{
    echo "processor: $(lscpu | sed -n 's/^Model name: *//p')"
    echo "cores: $(nproc)"
    # The open's inflater is plain x86-64 code; libdeflate (the save's pieces, both
    # yardsticks) picks BMI2 for inflating and AVX2 for its Adler-32 and match finder at run time.
    echo "instruction sets: $(grep -m1 '^flags' /proc/cpuinfo | tr ' ' '\n' | grep -x -E 'sse4_2|avx2|bmi2|avx512f|avx512bw|avx512vl' | tr '\n' ' ')"
    echo "transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled)"
    echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
} | tee "$out/machine.txt"

env -u GLIBC_TUNABLES QT_QPA_PLATFORM=offscreen "$build/bench/designer/designer_bench" \
    --benchmark_filter='^BM_(Open|Save)' --benchmark_repetitions="$rounds" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/open-save.json" --benchmark_out_format=json > "$out/open-save.txt" 2>&1

echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out/machine.txt"
grep '_median' "$out/open-save.txt"

python3 - "$out/open-save.json" <<'PY'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
def time(name):
    return runs[name]["real_time"] if name in runs else float("nan")
for shape in range(3):
    s = f"/shape:{shape}/iterations:2/real_time"
    label = runs.get("BM_Open" + s, {}).get("label", f"shape {shape}")
    print(f"== {label}")
    rows = [
        ("open / libdeflate inflate into a fresh buffer", time("BM_Open" + s) / time("BM_OpenYardstickLibdeflateInflate" + s), 1.2),
        ("open / libdeflate inflate into a buffer in memory", time("BM_Open" + s) / time("BM_OpenYardstickLibdeflateInflateWarm" + s), 1.2),
        ("open in the program / library's open of the file", time("BM_OpenInProgram" + s) / time("BM_OpenFromFile" + s), 1.3),
        ("save / libdeflate level 9 on one thread", time("BM_Save" + s) / time("BM_SaveYardstickLibdeflateDeflate" + s), 1.5),
    ]
    for what, ratio, aim in rows:
        print(f"  {what}: {ratio:.2f} x (aim at most {aim})")
    o, v = runs.get("BM_Open" + s, {}), runs.get("BM_Save" + s, {})
    print(f"  open: peak added {o.get('peakAddedOverStream', float('nan')):.3f} x the stream (aim at most 0.6)")
    print(f"  save: peak added {v.get('peakAddedOverStream', float('nan')):.3f} x the stream (aim at most 0.3), "
          f"file {v.get('fileOverLibdeflate', float('nan')):.4f} x libdeflate's (aim within 1 %), "
          f"{v.get('threads', 0):.0f} threads")
    for name in ("BM_OpenYardstickLibdeflateInflate", "BM_OpenYardstickLibdeflateInflateWarm", "BM_Open", "BM_OpenFromFile", "BM_OpenInProgram",
                 "BM_SaveYardstickLibdeflateDeflate", "BM_Save"):
        print(f"    {name}: {time(name + s):.0f} ms")
PY
