#!/bin/sh
# Installs what scripts/fuzz-sdk.sh needs (clang 14 and its fuzzer runtime) when it is missing.
# Optional: the build and the tests need none of it.
set -eu
if command -v clang++-14 >/dev/null 2>&1 && [ -n "$(find /usr/lib/llvm-14 -name 'libclang_rt.fuzzer-*.a' 2>/dev/null | head -1)" ]; then
    echo "setup-fuzz: clang 14 with its fuzzer runtime is here"
    exit 0
fi
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends clang-14 libclang-rt-14-dev
