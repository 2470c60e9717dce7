#!/usr/bin/env bash
# Installs what is missing, builds Velmoran into build/ and starts the designer.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target velmoran
exec build/src/designer/velmoran "$@"
