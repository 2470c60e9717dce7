#!/usr/bin/env bash
# Builds the drawing threads' and the banded loops' tests with ThreadSanitizer into build-tsan/
# (a build of its own: CI keeps AddressSanitizer and UndefinedBehaviorSanitizer) and runs them,
# the pool's and the redraw's tests several times over.
#
# It fails when a test fails or when ThreadSanitizer reports a race in the project's code. A
# report that lies wholly in the system's uninstrumented libraries (tools/tsan.supp silences
# those known, and says why) is shown and counted but fails nothing: the project cannot mend it.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORAN_SANITIZE_THREADS=ON \
    -DVELMORAN_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build-tsan -j3 --target platform_gfx_tests platform_widgets_tests imaging_tests imageeditor_tests

reports="$PWD/build-tsan/tsan-reports"
rm -rf "$reports"
mkdir -p "$reports"
export QT_QPA_PLATFORM=offscreen
# Each program writes its reports into a file of its own and goes on; exitcode=0 leaves a
# program's exit code to its tests, and the reports are judged below.
export TSAN_OPTIONS="halt_on_error=0 exitcode=0 log_path=$reports/report suppressions=$PWD/tools/tsan.supp"
(
  cd build-tsan/tests
  platform/gfx/platform_gfx_tests
  platform/gfx/platform_gfx_tests --gtest_filter='Draw*' --gtest_repeat=30
  platform/widgets/platform_widgets_tests
  imaging/imaging_tests
  imageeditor/imageeditor_tests
  imageeditor/imageeditor_tests --gtest_filter='ImageEditorRedraw*:ImageEditorComposedView*' --gtest_repeat=10
)

shopt -s nullglob
files=("$reports"/report*)
# A report is in the project's code when one of its stacks, below the sanitizer's own frames,
# starts in the test program, into which the project's libraries are linked; a frame in a
# shared library ("(libQt6Core.so.6+0x...)") is the system's.
awk '
  /WARNING: ThreadSanitizer:/ { inside = 1; project = 0; text = ""; top = 0 }
  inside { text = text $0 "\n" }
  inside && /^ *#0 / { top = 1 }
  inside && top && /^ *#[0-9]+ / && !/libtsan\.so/ { top = 0; if ($NF !~ /\.so/) project = 1 }
  inside && /^SUMMARY: ThreadSanitizer/ {
    inside = 0
    if (project) { ++own; printf "%s", text } else { ++theirs; print "not counted, in the system'\''s libraries only: " $0 }
  }
  END {
    printf "ThreadSanitizer: %d report(s) in the project'\''s code, %d in the system'\''s libraries only\n", own, theirs
    exit (own > 0 ? 1 : 0)
  }
' "${files[@]}" /dev/null
