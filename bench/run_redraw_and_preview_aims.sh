#!/usr/bin/env bash
# Re-measures the image editor's redraw and the previews of every effect against their aims,
# and the effects, tables and page canvas against their peers, in one session: the benchmarks
# in interleaved rounds (medians), each part with the machine's load before and after, the
# libvips figures of the shared bench anchors at 1 and 8 threads and ImageMagick's Kuwahara on
# one thread. Everything the peers need is built and kept outside the repository.
#
#     bench/run_redraw_and_preview_aims.sh [build folder] [rounds]
#
# The build folder (default build-release) is configured as a Release build when it has none;
# rounds defaults to 9. The results go to <build folder>/aims-<date>/, one file per part, and
# a summary of the medians to the terminal, headed by the processor's model, the instruction
# sets it has and those the program's pixel paths take (PathsInUse of each program).
#
# The program's benchmarks run as the program is shipped: with no tunable in the environment
# (no GLIBC_TUNABLES; the program asks the kernel for huge pages for its large pictures
# itself). The peers run as the shared bench anchors' README measures them, with glibc's
# huge-page tunable, and the summary says so.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
rounds=${2:-9}
anchors=/work/shared/bench-anchors
peers=${TMPDIR:-/tmp}/velmoran-bench-peers
out="$build/aims-$(date +%Y%m%d-%H%M%S)"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j3 --target imageeditor_bench imaging_bench platform_widgets_bench designer_bench
mkdir -p "$out" "$peers"

# The peers: libvips' anchor program and a 4096 x 4096 RGBA picture, made once.
if [ ! -x "$peers/vips_anchor" ]; then
    gcc -O2 -o "$peers/vips_anchor" "$anchors/vips_anchor.c" $(pkg-config --cflags --libs vips)
fi
if [ ! -f "$peers/pic.rgba" ]; then
    convert -size 4096x4096 plasma:fractal -seed 1 -depth 8 "rgba:$peers/pic.rgba"
fi

unset GLIBC_TUNABLES
peer_tunables=glibc.malloc.hugetlb=1
load() { echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"; }

# The machine and the paths the figures below come from.
{
    echo "processor: $(lscpu | sed -n 's/^Model name: *//p'), family $(lscpu | sed -n 's/^CPU family: *//p') model $(lscpu | sed -n 's/^Model: *//p') ($(nproc) processors usable)"
    echo "instruction sets: $(grep -m1 '^flags' /proc/cpuinfo | tr ' ' '\n' | grep -xE 'avx2|avx512f|avx512bw|avx512vbmi' | tr '\n' ' ')"
    for program in imaging/imaging_bench imageeditor/imageeditor_bench platform/widgets/platform_widgets_bench designer/designer_bench; do
        echo "paths of ${program##*/}: $("$build/bench/$program" --benchmark_filter='^PathsInUse' --benchmark_format=json 2>/dev/null | sed -n 's/.*"label": "\(.*\)".*/\1/p')"
    done
    echo "environment of the program's benchmarks: GLIBC_TUNABLES ${GLIBC_TUNABLES:-unset}; of the peers: GLIBC_TUNABLES=$peer_tunables"
    uptime
} 2>&1 | tee "$out/machine.txt"
# part <name> <program> <filter>: the filtered benchmarks in interleaved rounds, medians kept.
part() {
    local name=$1 program=$2 filter=$3
    {
        load
        "$build/bench/$program" --benchmark_filter="$filter" --benchmark_repetitions="$rounds" \
            --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
            --benchmark_out="$out/$name.json" --benchmark_out_format=json
        load
    } 2>&1 | tee "$out/$name.txt" | grep -E '_median|^load'
}

echo "== the image editor's redraw: 10 layers of 1024 x 1024 in a 2048 x 1536 view, and QPainter on one thread; the program's processor time in the second after a redraw"
part redraw imageeditor/imageeditor_bench 'BM_RedrawTenLayers/view:2048/layers:1|QPainterTenLayers|BM_ProcessorTimeAfterRedraw'

echo "== every standard effect, matrix preset and colour dialog preview of 2048 x 2048 (aim: at most 100 ms)"
part effects imaging/imaging_bench '^Effect2048/|^Presets2048|^BM_Preview|^PlainCopy2048'

echo "== convolution, median, Kuwahara and the lookup tables on 4096 x 4096, beside their peers"
part kernels imaging/imaging_bench '^Convolution|^PlainConvolution|^Median5x5|^Kuwahara|^Contrast/|^LookupTableIntoDest|^PlainTableLoop|^BM_Adjust|^BM_Plain|^BM_Contrast'
for threads in 1 8; do
    {
        load
        GLIBC_TUNABLES=$peer_tunables "$peers/vips_anchor" "$peers/pic.rgba" 4096 4096 "$threads" 5
        load
    } 2>&1 | tee "$out/vips-$threads.txt" | sed "s/^/libvips, $threads thread(s): /"
done
{
    load
    for round in 1 2 3; do
        start=$(date +%s.%N)
        GLIBC_TUNABLES=$peer_tunables convert -limit thread 1 -size 4096x4096 -depth 8 "rgba:$peers/pic.rgba" -kuwahara 2 null:
        awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "ImageMagick -kuwahara 2, 1 thread: %.2f MP/s\n", 16.777216 / (e - s) }'
    done
    load
} 2>&1 | tee "$out/imagemagick-kuwahara.txt"

echo "== the page canvas redraw beside QPainter, and the drag of its topmost picture"
part page-view platform/widgets/platform_widgets_bench 'BM_PageRedraw_|BM_QPainterReference_'
part page-editor designer/designer_bench 'PageEditorRedraw|PageRedraw|QPainterPremultiplied|QPainterStraightAlpha|PageEditorDrag'

echo "results: $out (the processor and the paths: $out/machine.txt)"
