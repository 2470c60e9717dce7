#!/usr/bin/env bash
# Builds the drawing threads' and the banded loops' tests with ThreadSanitizer into build-tsan/
# (a build of its own: CI keeps AddressSanitizer and UndefinedBehaviorSanitizer) and runs them,
# the pool's and the redraw's tests several times over.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORAN_SANITIZE_THREADS=ON \
    -DVELMORAN_BUILD_BENCH=OFF
cmake --build build-tsan -j3 --target platform_gfx_tests platform_widgets_tests imaging_tests imageeditor_tests
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tools/tsan.supp"
cd build-tsan/tests
platform/gfx/platform_gfx_tests
platform/gfx/platform_gfx_tests --gtest_filter='Draw*' --gtest_repeat=30
platform/widgets/platform_widgets_tests
imaging/imaging_tests
imageeditor/imageeditor_tests
imageeditor/imageeditor_tests --gtest_filter='ImageEditorRedraw*:ImageEditorComposedView*' --gtest_repeat=10
