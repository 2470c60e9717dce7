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
# a summary of the medians to the terminal.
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

export GLIBC_TUNABLES=glibc.malloc.hugetlb=1
load() { echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"; }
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

echo "== the image editor's redraw: 10 layers of 1024 x 1024 in a 2048 x 1536 view, and QPainter on one thread"
part redraw imageeditor/imageeditor_bench 'BM_RedrawTenLayers/view:2048/layers:1|QPainterTenLayers'

echo "== every standard effect, matrix preset and colour dialog preview of 2048 x 2048 (aim: at most 100 ms)"
part effects imaging/imaging_bench '^Effect2048/|^Presets2048|^BM_Preview|^PlainCopy2048'

echo "== convolution, median, Kuwahara and the lookup tables on 4096 x 4096, beside their peers"
part kernels imaging/imaging_bench '^Convolution|^PlainConvolution|^Median5x5|^Kuwahara|^Contrast/|^LookupTableIntoDest|^PlainTableLoop|^BM_Adjust|^BM_Plain|^BM_Contrast'
for threads in 1 8; do
    {
        load
        "$peers/vips_anchor" "$peers/pic.rgba" 4096 4096 "$threads" 5
        load
    } 2>&1 | tee "$out/vips-$threads.txt" | sed "s/^/libvips, $threads thread(s): /"
done
{
    load
    for round in 1 2 3; do
        start=$(date +%s.%N)
        convert -limit thread 1 -size 4096x4096 -depth 8 "rgba:$peers/pic.rgba" -kuwahara 2 null:
        awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "ImageMagick -kuwahara 2, 1 thread: %.2f MP/s\n", 16.777216 / (e - s) }'
    done
    load
} 2>&1 | tee "$out/imagemagick-kuwahara.txt"

echo "== the page canvas redraw beside QPainter"
part page-view platform/widgets/platform_widgets_bench 'BM_PageRedraw_|BM_QPainterReference_'
part page-editor designer/designer_bench 'PageEditorRedraw|PageRedraw|QPainterPremultiplied|QPainterStraightAlpha'

echo "results: $out"
